#pragma once
// Tests run as root, for whom no file permission bites. A test that needs one runs the part that
// must be refused in a forked child that has become the user nobody (as another user would run
// the program), and looks at what the child reported.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

struct TTestUserResult {
  bool Ran = false;  // false: the child could not become the user
  int Code = -1;     // what the child's function returned
  std::string Text;  // what it put into its text (an error message, say)
};

// Runs fn in a forked child as nobody (65534), or as the current user when that is not root.
// fn must not use gtest assertions; it returns a code and may fill the text.
inline TTestUserResult RunAsTestUser(const std::function<int(std::string& text)>& fn) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(125);
    std::string text;
    int code = 126;
    try {
      code = fn(text);
    } catch (const std::exception& e) {
      text = std::string("unexpected exception: ") + e.what();
    }
    if (::write(pipeFds[1], text.data(), text.size()) < 0) code = 127;
    ::_exit(code);
  }
  ::close(pipeFds[1]);
  TTestUserResult result;
  char chunk[512];
  for (ssize_t n; pid > 0 && (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
    result.Text.append(chunk, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return result;
  if (WEXITSTATUS(status) == 125) return result;
  result.Ran = true;
  result.Code = WEXITSTATUS(status);
  return result;
}
