#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// A program started with fork/exec, its output thrown away unless captured.
struct Started {
    pid_t pid = -1;
    int output = -1;  // the read end of its stdout, when captured
};

// Starts argv[0] with the arguments and extra environment ("NAME=value").
Started Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, bool capture = false);
// Waits for the program; its exit status (-1 when it did not exit normally).
int Wait(pid_t pid);
// Seconds from fork to exit of one whole run; negative when it failed.
double TimeRun(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
// CPU seconds every thread of the process has used so far (ended threads too).
double CpuSeconds(pid_t pid);
// Runs the program and reads its "key value" lines.
std::map<std::string, double> RunForValues(const std::vector<std::string>& argv);

// A display for window figures: the one set, else a private Xvfb started here.
class Display {
public:
    Display();
    ~Display();
    bool Ready() const { return ready; }

private:
    pid_t xvfb = -1;
    bool ready = false;
};

double Median(std::vector<double> v);

// The most this process has held resident, in MB.
double PeakMb();

}  // namespace bench
