// A local array (what the stack protector guards) and a formatted write into
// it (what _FORTIFY_SOURCE checks).
#include <cstdio>

int main(int argc, char **argv) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d %s", argc, argv[0]);
    std::puts(buffer);
    return 0;
}
