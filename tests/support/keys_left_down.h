// Under Wine a key released while the process that has the focus ends (Enter that
// closes a program's last box) is never seen released: the server keeps it down, and
// the next program takes every later press of it for a repeat of a key held over its
// windows' change. Every test starts with no key down.
#pragma once

namespace testsupport {

// Releases, through the server itself, each key it holds down; the X server, where
// every key is up, is not involved.
void ReleaseKeysLeftDown();

}  // namespace testsupport
