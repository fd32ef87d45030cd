/*
 * Runs other programs and measures them, for the figure tables. Start forks and execs a program;
 * the caller then passes the pid to Wait, which reaps it. TimeRun and RunForValues do both steps
 * themselves, one for wall time, the other for the numbers a child prints. Display uses the same
 * pair to keep an Xvfb running for its own lifetime, handing it to children through DISPLAY.
 */
#include "Process.h"

#include <time.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace bench {

Started Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool capture) {
    int pipeFds[2] = {-1, -1};
    if (capture && pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(capture ? pipeFds[1] : null, 1);
        dup2(null, 2);
        if (capture) {
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        // putenv keeps the pointer rather than a copy; the strings live on in the child until
        // execv replaces it.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and Wait then reports 127.
        _exit(127);
    }
    Started s{pid, -1};
    if (capture) {
        // While the parent holds a write end, a reader of the output never sees its end.
        close(pipeFds[1]);
        s.output = pipeFds[0];
    }
    return s;
}

int Wait(pid_t pid) {
    int status = 0;
    // waitpid takes -1 or 0 as "any child", so the pid of a failed start must not get there.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double TimeRun(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    auto begin = std::chrono::steady_clock::now();
    Started s = Start(argv, env);
    int code = Wait(s.pid);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return code == 0 ? seconds : -1;
}

double CpuSeconds(pid_t pid) {
    // The process's own CPU clock counts every thread, those that have ended too.
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    // Else each live thread's schedstat, which starts with its time on a CPU in nanoseconds.
    double total = 0;
    std::error_code ec;
    // With ec, a process that is gone gives an empty loop and a total of 0.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) total += ns / 1e9;
    }
    return total;
}

std::map<std::string, double> RunForValues(const std::vector<std::string>& argv) {
    Started s = Start(argv, {}, true);
    std::string text;
    char buf[4096];
    // Read to the end before waiting: a child that fills the pipe would block and never exit.
    for (ssize_t n; (n = read(s.output, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(s.output);
    Wait(s.pid);
    std::map<std::string, double> values;
    // Parsing stops at the first value that is not a number; a repeated key keeps its last value.
    std::istringstream lines(text);
    std::string key;
    double value;
    while (lines >> key >> value) values[key] = value;
    return values;
}

Display::Display() {
    const char* set = std::getenv("DISPLAY");
    if (set && *set) {
        ready = true;
        return;
    }
    // Xvfb takes a free display and writes its number down the pipe once it
    // serves it, so runs side by side never share one.
    int numberFds[2] = {-1, -1};
    if (pipe(numberFds) != 0) return;
    Started s = Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(numberFds[1]), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp"});
    // With this copy closed, an Xvfb that dies early ends the read at once instead of using up the
    // deadline.
    close(numberFds[1]);
    xvfb = s.pid;
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (number.find('\n') == std::string::npos) {
        // The five seconds cover the whole loop: after two, poll waits at most 3000 ms more.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{numberFds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[16];
        ssize_t n = read(numberFds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(numberFds[0]);
    // "99\n" becomes "99", so DISPLAY is set to ":99".
    number.erase(std::remove_if(number.begin(), number.end(), [](char c) { return c < '0' || c > '9'; }), number.end());
    if (number.empty()) return;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ready = true;
}

Display::~Display() {
    // A display that was already set leaves xvfb at -1 and is not touched.
    if (xvfb <= 0) return;
    kill(xvfb, SIGTERM);
    Wait(xvfb);
    unsetenv("DISPLAY");
}

double PeakMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The value is in kB, and stod stops before the unit: 153600 kB gives 150.
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace bench
