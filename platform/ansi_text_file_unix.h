// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file on a Unix system so that no byte of it is lost and nothing
// about it but its content changes.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace platform {

// Makes bytes the whole content of the file at path, creating it if it does
// not exist; gives why it failed, the file then left as it was.
//
// An existing file is replaced by a new one, written and synced beside it,
// that takes its owner, group, mode, ACL and extended attributes. Where the
// new file cannot have all of them, where other hard links share the file,
// or where the folder takes no new file, the file is overwritten in place
// instead, and a copy of its old bytes is kept on the disk until the new ones
// are synced: beside it as "NAME.tagwright-backup", or where the folder takes
// no new file, in the user's cache folder (tagwright/backups). A read-only
// file (one that no one may write) is refused, whoever the user.
std::optional<QString> saveUnixFile(const QString &path, std::string_view bytes);

} // namespace platform
