// SPDX-License-Identifier: GPL-3.0-or-later
// The style's standard icons made once for the whole run.
#pragma once

namespace ui {

// Makes the application's style hand out each standard icon (a folder, a
// file, the file dialog's buttons) as made the first time it was asked for.
// Qt's styles make it anew at every request, reading each of its sizes from
// its image files: every file dialog asked for a dozen, which took most of
// the time to build it. Call after any other change of the style.
void shareStandardIcons();

} // namespace ui
