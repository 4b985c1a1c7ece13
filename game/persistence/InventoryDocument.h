#pragma once
// The inventory document stored with the player's entries:
//   <Inventory><Items><Item>MedKit</Item>...</Items><ItemsLocker>...</ItemsLocker></Inventory>
// printed compactly (no declaration, no indentation, no line breaks).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexlo {

class InventoryDocument {
 public:
  std::vector<std::string> items;   // carried, in inventory order
  std::vector<std::string> locker;  // stored in the locker

  // nullopt when the text is not well-formed XML. A document without the
  // root element "Inventory" is well-formed and lists nothing.
  static std::optional<InventoryDocument> parse(std::string_view text);

  std::string print() const;
};

}  // namespace vexlo
