#include "while_sweep_reads.h"

#include "file_system_link.h"

namespace infsweeptest {

namespace {

// The read position of the reader's descriptor, as the host's kernel keeps it (Wine reads
// a file without a given offset at the descriptor's own position).
const char kPositionOfTheRead[] = "$(sed -n 's/^pos:[[:space:]]*//p' /proc/$pid/fdinfo/$fd)";

}  // namespace

bool MakeEndlessFile(const std::wstring &path)
{
    const std::string word = HostWord(path);
    return !word.empty() && testsupport::RunHostCommand("truncate -s 1T " + word);
}

WhileSweepReads::WhileSweepReads(const std::wstring &endlessFile, const std::string &change,
                                 const std::string &release)
{
    const std::string word = HostWord(endlessFile);
    // The sweep's descriptor, not the Wine server's, which holds every open file too.
    const std::string script =
        "file=$(realpath -e -- " + word + ") || exit 1\n"
        "end=$(($(date +%s) + 45)); pid=; fd=\n"
        "while [ -z \"$fd\" ]; do\n"
        "  for link in $(find /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 -lname \"$file\" 2>/dev/null); do\n"
        "    p=${link#/proc/}; p=${p%%/*}\n"
        "    case \"$(cat /proc/$p/comm 2>/dev/null)\" in wineserver*) continue ;; esac\n"
        "    pid=$p; fd=${link##*/}; break\n"
        "  done\n"
        "  [ -n \"$fd\" ] && break\n"
        "  [ $(date +%s) -lt $end ] || { echo \"no process read $file\"; exit 1; }\n"
        "  sleep 0.02\n"
        "done\n"
        "(set -e\n" + change + "\n); changed=$?\n"
        "(set -e\n" + release + "\n) || exit 1\n"
        "exit $changed\n";
    command_ = std::make_unique<testsupport::HostCommand>(script);
}

bool WhileSweepReads::succeeded() { return command_->wait().value_or(-1) == 0; }

std::string EndTheRead() { return "truncate -s 0 /proc/$pid/fd/$fd"; }

std::string WriteAheadOfTheRead(const std::string &text)
{
    // Far enough ahead that the read cannot pass it while the bytes are written; should
    // it have passed all the same, they are written again further on.
    return "while :; do\n"
           "  at=$((" + std::string(kPositionOfTheRead) + " + 67108864))\n"
           "  printf '%s' " + testsupport::ShellQuoted(text) + " | dd of=/proc/$pid/fd/$fd bs=1 seek=$at conv=notrunc status=none\n"
           "  [ " + kPositionOfTheRead + " -lt $at ] && break\n"
           "done\n"
           "truncate -s $((at + " + std::to_string(text.size()) + ")) /proc/$pid/fd/$fd";
}

}  // namespace infsweeptest
