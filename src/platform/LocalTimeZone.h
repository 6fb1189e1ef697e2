#pragma once

// With TZ unset, the C library looks at /etc/localtime again at every
// conversion of a time to or from local time, a file system call each;
// writing or reading a zip archive converts every entry's time, several
// times. This sets TZ to that same file when TZ is unset, so it is read once.
// The zone is the same either way.
//
// It changes the process environment: call it at the start of main(), before
// any thread is started.
void pinLocalTimeZone();
