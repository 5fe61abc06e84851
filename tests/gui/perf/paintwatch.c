// paintwatch QUIET_MS TIMEOUT_MS program args...  (used by startup.sh; cc paintwatch.c -lX11 -lXdamage)
// Starts the program, watches every top-level window it maps on the X display for damage
// (XDamage, raw rectangles), and when no damage came for QUIET_MS after the first one, prints
// the time from the start to the first map and to the last damage, then ends the program
// (SIGTERM) and prints its CPU time and peak resident memory from wait4.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
static int IgnoreErrors(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }

int main(int argc, char** argv) {
  if (argc < 4) { fprintf(stderr, "usage\n"); return 2; }
  const double quiet = atof(argv[1]);
  const double timeout = atof(argv[2]);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) return 2;
  XSetErrorHandler(IgnoreErrors);
  int damageEvent, damageError;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) return 2;
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);
  const double t0 = Now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double firstMap = -1, lastDamage = -1;
  long damages = 0;
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify) {
        if (firstMap < 0) firstMap = Now() - t0;
        XDamageCreate(dpy, ev.xmap.window, XDamageReportRawRectangles);
      } else if (ev.type == damageEvent + XDamageNotify) {
        lastDamage = Now() - t0;
        ++damages;
      }
    }
    const double now = Now() - t0;
    if (lastDamage >= 0 && now - lastDamage >= quiet) break;
    if (now >= timeout) break;
    struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, 5);
  }
  kill(child, SIGTERM);
  int status;
  struct rusage ru;
  wait4(child, &status, 0, &ru);
  const double cpu = ru.ru_utime.tv_sec * 1000.0 + ru.ru_utime.tv_usec / 1000.0 +
                     ru.ru_stime.tv_sec * 1000.0 + ru.ru_stime.tv_usec / 1000.0;
  printf("map_ms=%.1f painted_ms=%.1f damages=%ld cpu_ms=%.1f maxrss_kib=%ld\n", firstMap,
         lastDamage, damages, cpu, ru.ru_maxrss);
  return 0;
}
