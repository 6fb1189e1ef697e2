/*
 * Returns one static object, created at first call; a start may reassign it.
 */
#include "catalogue/RunFlags.h"

RunFlags &runFlags() {
    static RunFlags flags;
    return flags;
}
