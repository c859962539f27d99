/*
 * Serves item help texts from an in-memory map filled item by item, with a fixed notice for an id
 * that has no entry.
 */
#include "ui/item_help_text.h"

#include <cstring>
#include <map>

#include "database/item_data.h"

namespace {

std::map<int32_t, std::string>& Texts() {
  static std::map<int32_t, std::string> texts;
  return texts;
}

}  // namespace

std::unique_ptr<char[]> GetItemHelpText(int32_t item, bool keep_line_breaks) {
  if (item == ItemId::None) return nullptr;
  if (item > ItemId::FirstSeed) item = ItemId::FirstSeed;
  const auto found = Texts().find(item);
  const std::string text = found != Texts().end() ? found->second : kItemHelpStandInNotice;
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  // Breaks are replaced in place, so "\r\n" becomes two blanks; the second byte of a Shift-JIS
  // character is 0x40 or above and cannot match.
  if (!keep_line_breaks) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (copy[i] == '\n' || copy[i] == '\r') copy[i] = ' ';
    }
  }
  return copy;
}

void SetItemHelpTextStandIn(int32_t item, std::string text) { Texts()[item] = std::move(text); }

void ResetItemHelpTextStandIn() { Texts().clear(); }
