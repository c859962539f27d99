#pragma once
// The help text of an item, as the menus read it from "data\help\item%02d"
// for the item help window: a newly made zero-ended Shift-JIS text the caller
// owns; none for "no item" (416); every seed (ids above 384) shares the entry
// of 384; without keep_line_breaks every line break becomes a blank. An entry
// that cannot be read gives a fixed notice text instead.

#include <cstdint>
#include <memory>

std::unique_ptr<char[]> GetItemHelpText(int32_t item, bool keep_line_breaks);
