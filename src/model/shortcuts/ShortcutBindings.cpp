/*
 * Converts the binding map to and from its stored JSON text. Encoding walks the map in action
 * order and appends each combination's own encoding. Decoding fails as a whole on any malformed
 * member, but skips members whose names match no action.
 */
#include "model/shortcuts/ShortcutBindings.h"

#include "core/JsonDecoding.h"

QByteArray encodeShortcutBindings(const ShortcutBindings& bindings) {
  QByteArray json = "{";
  for (const auto& [action, combo] : bindings) {
    // A lone opening brace means nothing has been written yet, so commas go only between entries;
    // an empty map gives {}.
    if (json.size() > 1) json += ',';
    // Raw values are plain identifiers: nothing to escape.
    json += '"' + rawValue(action).toLatin1() + "\":" + combo.encoded();
  }
  return json + '}';
}

std::optional<ShortcutBindings> decodeShortcutBindings(const QByteArray& json) {
  const auto object = JsonDecoding::parseObject(json);
  if (!object) return std::nullopt;
  ShortcutBindings bindings;
  for (auto member = object->begin(); member != object->end(); ++member) {
    const auto combo = member->isObject() ? KeyCombo::fromJson(member->toObject()) : std::nullopt;
    if (!combo) return std::nullopt;
    // The name is checked after the combination, so an unknown name with a broken combination
    // still fails the whole decode.
    if (const auto action = fromRawValue<ShortcutAction>(member.key())) bindings[*action] = *combo;
  }
  return bindings;
}
