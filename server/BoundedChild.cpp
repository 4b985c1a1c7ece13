#include "server/BoundedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace board {
namespace {

std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

ReplayRun runBounded(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const ChildLimits& limits) {
  ReplayRun result;
  if (argv.empty()) {
    result.end = ReplayRun::End::CouldNotStart;
    return result;
  }
  // Everything the child needs is made before fork: after it, only
  // async-signal-safe calls.
  std::vector<char*> args = pointers(argv);
  std::vector<char*> envp = pointers(env);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    result.end = ReplayRun::End::CouldNotStart;
    return result;
  }
  // The child says through this pipe when execve failed (it closes on success).
  int execFail[2];
  if (pipe2(execFail, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    result.end = ReplayRun::End::CouldNotStart;
    return result;
  }
  const pid_t parent = getpid();
  const rlim_t as = static_cast<rlim_t>(limits.addressSpaceBytes);
  const rlim_t cpu = static_cast<rlim_t>(limits.wallTime.count() / 1000 + 2);
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {out[0], out[1], execFail[0], execFail[1]}) close(fd);
    result.end = ReplayRun::End::CouldNotStart;
    return result;
  }
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent died before the line above
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull < 0) _exit(127);
    dup2(devnull, 0);
    dup2(out[1], 1);
    dup2(devnull, 2);
    if (as > 0) {
      struct rlimit limit {as, as};
      setrlimit(RLIMIT_AS, &limit);
    }
    struct rlimit cpuLimit {cpu, cpu};
    setrlimit(RLIMIT_CPU, &cpuLimit);
    struct rlimit noCore {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    execve(args[0], args.data(), envp.data());
    const int error = errno;
    (void)!write(execFail[1], &error, sizeof error);
    _exit(127);
  }
  setpgid(pid, pid);  // either side may win the race; both ask for the same
  close(out[1]);
  close(execFail[1]);

  const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
  bool timedOut = false, tooLarge = false;
  char buffer[8192];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of output: the child closed it or exited
    if (result.output.size() + static_cast<std::size_t>(n) > limits.outputBytes) {
      tooLarge = true;
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (timedOut || tooLarge) kill(-pid, SIGKILL);

  int status = 0;
  // Output closed but the child may still run (it could close stdout and
  // go on): wait with the same deadline.
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;
    if (!timedOut && !tooLarge && std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      kill(-pid, SIGKILL);
    }
    usleep(2000);
  }
  // Grandchildren left in the group go too.
  kill(-pid, SIGKILL);

  int execError = 0;
  const bool execFailed = read(execFail[0], &execError, sizeof execError) == sizeof execError;
  close(execFail[0]);
  if (execFailed) {
    result.end = ReplayRun::End::CouldNotStart;
    result.status = execError;
  } else if (timedOut) {
    result.end = ReplayRun::End::TimedOut;
  } else if (tooLarge) {
    result.end = ReplayRun::End::OutputTooLarge;
  } else if (WIFSIGNALED(status)) {
    result.end = ReplayRun::End::Signalled;
    result.status = WTERMSIG(status);
  } else {
    result.end = ReplayRun::End::Exited;
    result.status = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace board
