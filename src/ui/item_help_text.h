#pragma once
// The help text of an item, as the menus provide it for the item help window:
// a newly made zero-ended Shift-JIS text the caller owns; none for "no item"
// (416); every seed (ids above 384) shares the entry of 384; without
// keep_line_breaks every line break becomes a blank.
//
// STAND-IN until the menus (which read "data\help\item%02d") exist: texts are
// the ones tests give with SetItemHelpTextStandIn; any other item gets the
// stand-in's notice text, as the menus give a fixed notice for an entry they
// cannot read.

#include <cstdint>
#include <memory>
#include <string>

std::unique_ptr<char[]> GetItemHelpText(int32_t item, bool keep_line_breaks);

// Stand-in only.
inline constexpr const char* kItemHelpStandInNotice = "help text stand-in";
void SetItemHelpTextStandIn(int32_t item, std::string text);
void ResetItemHelpTextStandIn();
