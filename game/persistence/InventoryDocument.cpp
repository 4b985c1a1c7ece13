#include "game/persistence/InventoryDocument.h"

#include <tinyxml2.h>

namespace vexlo {
namespace {

// From the first "Item" child on, every following sibling element counts,
// whatever its name: saves written so far rely on nothing else, and reading
// them this way keeps every item they hold.
std::vector<std::string> readList(const tinyxml2::XMLElement* list) {
  std::vector<std::string> names;
  if (list == nullptr) return names;
  for (const tinyxml2::XMLElement* e = list->FirstChildElement("Item"); e != nullptr;
       e = e->NextSiblingElement()) {
    const char* text = e->GetText();
    names.emplace_back(text != nullptr ? text : "");
  }
  return names;
}

void writeList(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, const char* name,
               const std::vector<std::string>& names) {
  tinyxml2::XMLElement* list = doc.NewElement(name);
  parent->InsertEndChild(list);
  for (const std::string& n : names) {
    tinyxml2::XMLElement* item = doc.NewElement("Item");
    item->SetText(n.c_str());
    list->InsertEndChild(item);
  }
}

}  // namespace

std::optional<InventoryDocument> InventoryDocument::parse(std::string_view text) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
  InventoryDocument result;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Inventory");
  if (root == nullptr) return result;
  result.items = readList(root->FirstChildElement("Items"));
  result.locker = readList(root->FirstChildElement("ItemsLocker"));
  return result;
}

std::string InventoryDocument::print() const {
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = doc.NewElement("Inventory");
  doc.InsertEndChild(root);
  writeList(doc, root, "Items", items);
  writeList(doc, root, "ItemsLocker", locker);
  tinyxml2::XMLPrinter printer(nullptr, /*compact=*/true);
  doc.Print(&printer);
  return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

}  // namespace vexlo
