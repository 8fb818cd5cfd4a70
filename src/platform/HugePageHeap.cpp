#include "HugePageHeap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* TunablesVariable = "GLIBC_TUNABLES";
constexpr const char* HugePageTunable = "glibc.malloc.hugetlb";

// The kernel lends huge pages only to memory that asks for them ("[madvise]").
bool HugePagesOnRequest()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[madvise]") != std::string::npos;
}

} // namespace

void UseHugePagesForHeap(char* Argv[])
{
    const char* tunables = std::getenv(TunablesVariable);
    const std::string before = tunables ? tunables : "";
    if (before.find(HugePageTunable) != std::string::npos || !HugePagesOnRequest())
        return;
    const std::string setting = std::string(HugePageTunable) + "=1";
    const std::string after = before.empty() ? setting : before + ":" + setting;
    if (setenv(TunablesVariable, after.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", Argv);
    // Still here: the program goes on without it, and so do the programs it starts.
    if (tunables)
        setenv(TunablesVariable, before.c_str(), 1);
    else
        unsetenv(TunablesVariable);
}
