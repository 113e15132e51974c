// SPDX-License-Identifier: GPL-3.0-or-later
// The text area a field editor writes into, asked for anew at each press.
#pragma once

#include <functional>

namespace ui {

class PluginTextArea;

using PluginTextTarget = std::function<PluginTextArea &()>;

} // namespace ui
