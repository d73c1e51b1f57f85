// A program's command line as execv takes it: built before a fork where the child must not
// allocate, run in the child.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

class TProgramArgs {
  public:
    TProgramArgs(const std::string& program, const std::vector<std::string>& args) : Args{program} {
        Args.insert(Args.end(), args.begin(), args.end());
        for (std::string& arg : Args)
            Pointers.push_back(arg.data());
        Pointers.push_back(nullptr);
    }
    TProgramArgs(const TProgramArgs&) = delete;
    TProgramArgs& operator=(const TProgramArgs&) = delete;

    // Runs the program in this process's place; returns only when it cannot be started.
    void Exec() { ::execv(Pointers[0], Pointers.data()); }

  private:
    std::vector<std::string> Args;
    std::vector<char*> Pointers;
};
