// The input side of the drawing benchmark: real pointer events through the XTest extension, as a
// mouse would send them, and what they cost the program and the X server. drawing_x11.py runs
// it, once per measured gesture, on the display in $DISPLAY.
//
//   xtest-gesture grid X Y W H
//       The largest black rectangle in that part of the screen (a program's window): in an
//       empty document's grid (prints "x y width height").
//   xtest-gesture draw X Y --pid P --server-pid S [--events N] [--pace-us U]
//       Left button down at (X, Y), N paced motion events along rows 16 px apart over the
//       240 x 240 px square from (X, Y), button up; then waits until both processes are idle.
//       Prints one JSON object: the CPU time of each (utime + stime from /proc/PID/stat) over
//       the gesture, the wall time, and the screen's color at (X, Y) before and after.
//   xtest-gesture still X Y --pid P --server-pid S --windows W,... [--events N]
//       Left button down at (X, Y), a move to the middle of the display pixel it painted, then
//       N motion events of 1 px that stay within 3 px of that middle (inside the pixel at zoom
//       8 or more). Prints the XDamage notifications the windows (and all their subwindows) got
//       for the press and for the moves.
//
// Each event is followed by XSync, so the server has taken it before the next one; the events
// keep a fixed schedule (absolute sleeps), so a slow program does not slow the input down, as a
// real mouse would not wait for it either.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSquare = 240;
constexpr int kRowStep = 16;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "xtest-gesture: %s\n", message.c_str());
  std::exit(2);
}

// utime + stime of a process, all its threads, in clock ticks.
long long CpuTicks(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold blanks and parentheses; the fields after it start past the last
  // ')'. utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) Fail("no /proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Waits until neither process has used CPU for a while: the program has handled (and painted)
// everything the events asked for. Returns false when they are still busy after the limit.
bool WaitIdle(const std::vector<long>& pids, double limitSeconds = 60) {
  constexpr int kQuietPolls = 8;  // 8 x 25 ms: over 10 clock ticks without a change
  const double deadline = Now() + limitSeconds;
  long long last = -1;
  int quiet = 0;
  while (Now() < deadline) {
    long long sum = 0;
    for (long pid : pids) sum += CpuTicks(pid);
    quiet = sum == last ? quiet + 1 : 0;
    if (quiet >= kQuietPolls) return true;
    last = sum;
    usleep(25000);
  }
  return false;
}

void SleepUntil(const timespec& start, long long offsetNs) {
  timespec at = start;
  const long long ns = at.tv_nsec + offsetNs;
  at.tv_sec += time_t(ns / 1000000000);
  at.tv_nsec = long(ns % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

struct TPoint {
  int X, Y;
};

// Point i of n along the serpentine over the square: rows kRowStep apart, starting half a row
// step down, left to right, then right to left, joined by short vertical moves.
TPoint SerpentinePoint(int x0, int y0, int i, int n) {
  constexpr int kRows = kSquare / kRowStep;
  constexpr int kRun = kSquare - 1;
  constexpr int kLength = kRows * kRun + (kRows - 1) * kRowStep;
  int s = int((long long)i * kLength / n);
  for (int row = 0; row < kRows; ++row) {
    const int y = y0 + kRowStep / 2 + row * kRowStep;
    if (s <= kRun) return {row % 2 == 0 ? x0 + s : x0 + kRun - s, y};
    s -= kRun;
    if (s < kRowStep) return {row % 2 == 0 ? x0 + kRun : x0, y + s};
    s -= kRowStep;
  }
  return {x0, y0 + kRowStep / 2 + (kRows - 1) * kRowStep};
}

unsigned long ScreenColor(Display* dpy, int x, int y) {
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) Fail("XGetImage failed");
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// The largest black rectangle (by area) in a part of the screen: inside an empty document's
// grid, which shows only its background there, clear of the focused character's outline. (The
// rest of the screen may be black too: Xvfb's root window is.)
void FindGrid(Display* dpy, int x0, int y0, int w, int h) {
  const int screenW = DisplayWidth(dpy, DefaultScreen(dpy));
  const int screenH = DisplayHeight(dpy, DefaultScreen(dpy));
  x0 = std::clamp(x0, 0, screenW - 1);
  y0 = std::clamp(y0, 0, screenH - 1);
  w = std::clamp(w, 1, screenW - x0);
  h = std::clamp(h, 1, screenH - y0);
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x0, y0, unsigned(w), unsigned(h),
                            AllPlanes, ZPixmap);
  if (!image) Fail("XGetImage of the screen failed");
  // Row by row, the black run above each column; the largest rectangle under that histogram.
  std::vector<int> height(size_t(w) + 1, 0);
  std::vector<int> stack;
  long long best = 0;
  int bestX = 0, bestY = 0, bestW = 0, bestH = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      height[size_t(x)] = (XGetPixel(image, x, y) & 0xFFFFFF) == 0 ? height[size_t(x)] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      while (!stack.empty() && height[size_t(stack.back())] >= height[size_t(x)]) {
        const int top = height[size_t(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if ((long long)top * (x - left) > best) {
          best = (long long)top * (x - left);
          bestX = left, bestY = y - top + 1, bestW = x - left, bestH = top;
        }
      }
      stack.push_back(x);
    }
  }
  XDestroyImage(image);
  if (best == 0) Fail("nothing black on the screen");
  std::printf("%d %d %d %d\n", x0 + bestX, y0 + bestY, bestW, bestH);
}

struct TOptions {
  int X = 0, Y = 0;
  long Pid = 0, ServerPid = 0;
  int Events = 2000;
  long PaceUs = 1000;
  std::vector<unsigned long> Windows;
};

TOptions ParseOptions(int argc, char** argv) {
  if (argc < 4) Fail("usage: see the comment at the top of xtest_gesture.cpp");
  TOptions o;
  o.X = std::atoi(argv[2]);
  o.Y = std::atoi(argv[3]);
  for (int i = 4; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--pid") {
      o.Pid = std::atol(value);
    } else if (name == "--server-pid") {
      o.ServerPid = std::atol(value);
    } else if (name == "--events") {
      o.Events = std::atoi(value);
    } else if (name == "--pace-us") {
      o.PaceUs = std::atol(value);
    } else if (name == "--windows") {
      std::stringstream list(value);
      for (std::string id; std::getline(list, id, ',');)
        o.Windows.push_back(std::strtoul(id.c_str(), nullptr, 0));
    } else {
      Fail("unknown option " + name);
    }
  }
  if (o.Pid <= 0 || o.ServerPid <= 0) Fail("--pid and --server-pid are needed");
  if (o.Events < 1) Fail("--events must be at least 1");
  return o;
}

void Motion(Display* dpy, int x, int y) {
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XSync(dpy, False);
}

void Button(Display* dpy, bool down) {
  XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
  XSync(dpy, False);
}

int Draw(Display* dpy, const TOptions& o) {
  const std::vector<long> pids{o.Pid, o.ServerPid};
  Motion(dpy, o.X, o.Y + kRowStep / 2);
  if (!WaitIdle(pids)) Fail("the program did not become idle before the gesture");
  const TPoint first = SerpentinePoint(o.X, o.Y, 0, o.Events);
  const unsigned long before = ScreenColor(dpy, first.X, first.Y);
  const long long program0 = CpuTicks(o.Pid), server0 = CpuTicks(o.ServerPid);
  const double wall0 = Now();
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  Button(dpy, true);
  for (int i = 1; i <= o.Events; ++i) {
    SleepUntil(start, (long long)i * o.PaceUs * 1000);
    const TPoint p = SerpentinePoint(o.X, o.Y, i, o.Events);
    Motion(dpy, p.X, p.Y);
  }
  const double inputSeconds = Now() - wall0;
  Button(dpy, false);
  const bool idle = WaitIdle(pids);
  const long long program1 = CpuTicks(o.Pid), server1 = CpuTicks(o.ServerPid);
  const double wall = Now() - wall0;
  if (!idle) Fail("the program was still busy a minute after the gesture");
  const unsigned long after = ScreenColor(dpy, first.X, first.Y);
  const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
  std::printf(
      "{\"events\": %d, \"program_cpu_s\": %.4f, \"server_cpu_s\": %.4f, \"input_s\": %.4f, "
      "\"wall_s\": %.4f, \"color_before\": %lu, \"color_after\": %lu}\n",
      o.Events, double(program1 - program0) * tick, double(server1 - server0) * tick,
      inputSeconds, wall, before, after);
  return 0;
}

void WatchTree(Display* dpy, Window window, std::vector<Damage>& damages) {
  damages.push_back(XDamageCreate(dpy, window, XDamageReportRawRectangles));
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) WatchTree(dpy, children[i], damages);
    if (children) XFree(children);
  }
}

int CountDamage(Display* dpy, int damageEvent) {
  XSync(dpy, False);
  int count = 0;
  while (XPending(dpy) > 0) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type == damageEvent + XDamageNotify) ++count;
  }
  return count;
}

// The middle of the square of one color around (x, y): the display pixel painted there.
TPoint PaintedMiddle(Display* dpy, int x, int y) {
  const unsigned long color = ScreenColor(dpy, x, y);
  if (color == 0) Fail("the press painted nothing");
  constexpr int kReach = 64;
  auto same = [&](int px, int py) { return ScreenColor(dpy, px, py) == color; };
  int left = x, right = x, top = y, bottom = y;
  while (left > x - kReach && same(left - 1, y)) --left;
  while (right < x + kReach && same(right + 1, y)) ++right;
  while (top > y - kReach && same(x, top - 1)) --top;
  while (bottom < y + kReach && same(x, bottom + 1)) ++bottom;
  if (right - left < 7 || bottom - top < 7) Fail("the painted pixel is smaller than 8 x 8 px");
  return {(left + right) / 2, (top + bottom) / 2};
}

int Still(Display* dpy, const TOptions& o) {
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError))
    Fail("the X server has no DAMAGE extension");
  if (o.Windows.empty()) Fail("--windows is needed");
  const std::vector<long> pids{o.Pid, o.ServerPid};
  std::vector<Damage> damages;
  for (unsigned long w : o.Windows) WatchTree(dpy, Window(w), damages);
  Motion(dpy, o.X, o.Y);
  if (!WaitIdle(pids)) Fail("the program did not become idle before the gesture");
  const int beforePress = CountDamage(dpy, damageEvent);
  Button(dpy, true);
  if (!WaitIdle(pids)) Fail("the program did not become idle after the press");
  // The press painted the display pixel under the pointer: the moves go around its middle.
  const TPoint middle = PaintedMiddle(dpy, o.X, o.Y);
  Motion(dpy, middle.X, middle.Y);
  if (!WaitIdle(pids)) Fail("the program did not become idle after the press");
  const int press = CountDamage(dpy, damageEvent);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  // Around the press point within 4 px, 1 px at a time: right, down, left, up and back.
  static const int kDx[] = {1, 1, 1, 0, 0, 0, -1, -1, -1, 0, 0, 0};
  static const int kDy[] = {0, 0, 0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
  int x = middle.X, y = middle.Y;
  for (int i = 0; i < o.Events; ++i) {
    SleepUntil(start, (long long)(i + 1) * o.PaceUs * 1000);
    x += kDx[i % 12];
    y += kDy[i % 12];
    Motion(dpy, x, y);
  }
  if (!WaitIdle(pids)) Fail("the program was still busy a minute after the moves");
  const int moves = CountDamage(dpy, damageEvent);
  Button(dpy, false);
  WaitIdle(pids);
  const int release = CountDamage(dpy, damageEvent);
  for (Damage d : damages) XDamageDestroy(dpy, d);
  std::printf(
      "{\"events\": %d, \"damage_before_press\": %d, \"damage_press\": %d, "
      "\"damage_moves\": %d, \"damage_release\": %d}\n",
      o.Events, beforePress, press, moves, release);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: xtest-gesture grid X Y W H | draw X Y ... | still X Y ...");
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) Fail("cannot open the display");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
    Fail("the X server has no XTEST extension");
  const std::string command = argv[1];
  int rc = 0;
  if (command == "grid" && argc == 6) {
    FindGrid(dpy, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
             std::atoi(argv[5]));
  } else if (command == "draw") {
    rc = Draw(dpy, ParseOptions(argc, argv));
  } else if (command == "still") {
    rc = Still(dpy, ParseOptions(argc, argv));
  } else {
    Fail("unknown command " + command);
  }
  XCloseDisplay(dpy);
  return rc;
}
