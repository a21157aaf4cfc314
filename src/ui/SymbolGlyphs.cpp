/*
 * Maps symbol names to Material Icons names and code points through one constant table, sorted by
 * symbol name so that symbolCodePoint can look up a name with a binary search. A compile-time
 * check rejects the build if the order breaks or a name repeats. allSymbolGlyphs exposes the whole
 * table as a span over the same static storage, for callers that need every entry.
 */
#include "ui/SymbolGlyphs.h"

#include <algorithm>
#include <array>

namespace {

// Sorted by symbol name, for the binary search below.
constexpr std::array glyphs = {
    SymbolGlyph{u"alarm.fill", u"alarm", 0xe855},
    SymbolGlyph{u"antenna.radiowaves.left.and.right", u"cell_tower", 0xebba},
    SymbolGlyph{u"arrow.clockwise", u"refresh", 0xe5d5},
    SymbolGlyph{u"arrow.clockwise.circle.fill", u"restart_alt", 0xf053},
    SymbolGlyph{u"arrow.counterclockwise", u"replay", 0xe042},
    SymbolGlyph{u"arrow.left.circle", u"arrow_circle_left", 0xeaa7},
    SymbolGlyph{u"arrow.right", u"arrow_forward", 0xe5c8},
    SymbolGlyph{u"arrow.triangle.branch", u"call_split", 0xe0b6},
    SymbolGlyph{u"arrow.up.forward.app", u"open_in_new", 0xe89e},
    SymbolGlyph{u"arrow.up.right", u"north_east", 0xf1e1},
    SymbolGlyph{u"arrow.uturn.backward", u"undo", 0xe166},
    SymbolGlyph{u"aspectratio", u"aspect_ratio", 0xe85b},
    SymbolGlyph{u"bolt.fill", u"bolt", 0xea0b},
    SymbolGlyph{u"bolt.horizontal.circle.fill", u"offline_bolt", 0xe932},
    SymbolGlyph{u"book.pages.fill", u"menu_book", 0xea19},
    SymbolGlyph{u"brain.head.profile", u"psychology", 0xea4a},
    SymbolGlyph{u"calendar", u"calendar_today", 0xe935},
    SymbolGlyph{u"calendar.badge.clock", u"edit_calendar", 0xe742},
    SymbolGlyph{u"camera.fill", u"photo_camera", 0xe412},
    SymbolGlyph{u"captions.bubble.fill", u"closed_caption", 0xe01c},
    SymbolGlyph{u"checkmark", u"check", 0xe5ca},
    SymbolGlyph{u"checkmark.circle.fill", u"check_circle", 0xe86c},
    SymbolGlyph{u"checkmark.seal.fill", u"verified", 0xef76},
    SymbolGlyph{u"checkmark.shield.fill", u"verified_user", 0xe8e8},
    SymbolGlyph{u"chevron.down", u"expand_more", 0xe5cf},
    SymbolGlyph{u"chevron.up", u"expand_less", 0xe5ce},
    SymbolGlyph{u"circle.dashed.inset.filled", u"adjust", 0xe39e},
    SymbolGlyph{u"clock", u"schedule", 0xe8b5},
    SymbolGlyph{u"command.square.fill", u"keyboard_command_key", 0xeae7},
    SymbolGlyph{u"cursorarrow", u"mouse", 0xe323},
    SymbolGlyph{u"display", u"monitor", 0xef5b},
    SymbolGlyph{u"display.2", u"desktop_windows", 0xe30c},
    SymbolGlyph{u"doc.badge.gearshape.fill", u"source", 0xf1c4},
    SymbolGlyph{u"doc.fill", u"description", 0xe873},
    SymbolGlyph{u"doc.on.doc", u"content_copy", 0xe14d},
    SymbolGlyph{u"doc.text.magnifyingglass", u"find_in_page", 0xe880},
    SymbolGlyph{u"dot.radiowaves.left.and.right", u"sensors", 0xe51e},
    SymbolGlyph{u"exclamationmark.bubble.fill", u"feedback", 0xe87f},
    SymbolGlyph{u"exclamationmark.shield.fill", u"gpp_maybe", 0xf014},
    SymbolGlyph{u"exclamationmark.triangle.fill", u"warning", 0xe002},
    SymbolGlyph{u"externaldrive.badge.exclamationmark", u"sd_card_alert", 0xf057},
    SymbolGlyph{u"externaldrive.fill.badge.checkmark", u"storage", 0xe1db},
    SymbolGlyph{u"eye.fill", u"visibility", 0xe8f4},
    SymbolGlyph{u"eye.slash.fill", u"visibility_off", 0xe8f5},
    SymbolGlyph{u"film.fill", u"movie", 0xe02c},
    SymbolGlyph{u"film.stack", u"video_library", 0xe04a},
    SymbolGlyph{u"film.stack.fill", u"video_collection", 0xe04a},
    SymbolGlyph{u"folder", u"folder_open", 0xe2c8},
    SymbolGlyph{u"folder.badge.gearshape", u"folder_special", 0xe617},
    SymbolGlyph{u"folder.badge.plus", u"create_new_folder", 0xe2cc},
    SymbolGlyph{u"folder.fill", u"folder", 0xe2c7},
    SymbolGlyph{u"gamecontroller.fill", u"sports_esports", 0xea28},
    SymbolGlyph{u"gearshape.2.fill", u"settings_suggest", 0xf05e},
    SymbolGlyph{u"gearshape.fill", u"settings", 0xe8b8},
    SymbolGlyph{u"globe", u"language", 0xe894},
    SymbolGlyph{u"hand.point.up.left.fill", u"touch_app", 0xe913},
    SymbolGlyph{u"hand.raised.shield.fill", u"privacy_tip", 0xf0dc},
    SymbolGlyph{u"headphones", u"headphones", 0xf01f},
    SymbolGlyph{u"hifispeaker.fill", u"speaker", 0xe32d},
    SymbolGlyph{u"highlighter", u"highlight", 0xe25f},
    SymbolGlyph{u"info.circle", u"info_outline", 0xe88f},
    SymbolGlyph{u"info.circle.fill", u"info", 0xe88e},
    SymbolGlyph{u"internaldrive", u"sd_storage", 0xe1c2},
    SymbolGlyph{u"keyboard.fill", u"keyboard", 0xe312},
    SymbolGlyph{u"light.max", u"flare", 0xe3e4},
    SymbolGlyph{u"link.circle.fill", u"link", 0xe157},
    SymbolGlyph{u"macwindow.on.rectangle", u"web_asset", 0xe069},
    SymbolGlyph{u"mic.circle.fill", u"mic_none", 0xe02a},
    SymbolGlyph{u"mic.fill", u"mic", 0xe029},
    SymbolGlyph{u"mic.slash.fill", u"mic_off", 0xe02b},
    SymbolGlyph{u"moon.zzz.fill", u"bedtime", 0xef44},
    SymbolGlyph{u"pause.circle.fill", u"pause_circle_filled", 0xe035},
    SymbolGlyph{u"pause.fill", u"pause", 0xe034},
    SymbolGlyph{u"pencil.tip", u"edit", 0xe3c9},
    SymbolGlyph{u"photo.fill", u"photo", 0xe410},
    SymbolGlyph{u"photo.stack", u"photo_library", 0xe413},
    SymbolGlyph{u"play.fill", u"play_arrow", 0xe037},
    SymbolGlyph{u"play.rectangle.fill", u"smart_display", 0xf06a},
    SymbolGlyph{u"plus", u"add", 0xe145},
    SymbolGlyph{u"power", u"power_settings_new", 0xe8ac},
    SymbolGlyph{u"record.circle", u"radio_button_checked", 0xe837},
    SymbolGlyph{u"record.circle.fill", u"fiber_manual_record", 0xe061},
    SymbolGlyph{u"rectangle", u"crop_square", 0xe3c6},
    SymbolGlyph{u"scissors", u"content_cut", 0xe14e},
    SymbolGlyph{u"scissors.badge.ellipsis", u"movie_filter", 0xe43a},
    SymbolGlyph{u"seal.fill", u"new_releases", 0xe031},
    SymbolGlyph{u"slider.horizontal.3", u"tune", 0xe429},
    SymbolGlyph{u"sparkles", u"auto_awesome", 0xe65f},
    SymbolGlyph{u"sparkles.rectangle.stack.fill", u"auto_awesome_motion", 0xe661},
    SymbolGlyph{u"sparkles.tv.fill", u"live_tv", 0xe639},
    SymbolGlyph{u"speaker.slash.fill", u"volume_off", 0xe04f},
    SymbolGlyph{u"speaker.wave.2.bubble.fill", u"record_voice_over", 0xe91f},
    SymbolGlyph{u"speaker.wave.2.fill", u"volume_up", 0xe050},
    SymbolGlyph{u"stop.fill", u"stop", 0xe047},
    SymbolGlyph{u"textformat.123", u"pin", 0xf045},
    SymbolGlyph{u"trash", u"delete", 0xe872},
    SymbolGlyph{u"tray", u"inbox", 0xe156},
    SymbolGlyph{u"video.fill", u"videocam", 0xe04b},
    SymbolGlyph{u"viewfinder", u"crop_free", 0xe3c2},
    SymbolGlyph{u"wand.and.stars", u"auto_fix_high", 0xe663},
    SymbolGlyph{u"waveform.and.mic", u"settings_voice", 0xe8c8},
    SymbolGlyph{u"waveform.circle.fill", u"graphic_eq", 0xe1b8},
    SymbolGlyph{u"wrench.and.screwdriver.fill", u"build", 0xe869},
    SymbolGlyph{u"xmark", u"close", 0xe5cd},
    SymbolGlyph{u"xmark.circle.fill", u"cancel", 0xe5c9},
};

// Walks neighbouring pairs with strict less-than, so both a misplaced entry and a repeated name
// make it return false.
constexpr bool isSorted() {
  // Ordering is lexicographic, so a name that is a prefix of another must come first, such as
  // "display" before "display.2" or "film.stack" before "film.stack.fill".
  for (size_t i = 1; i < glyphs.size(); ++i)
    if (!(glyphs[i - 1].symbolName < glyphs[i].symbolName)) return false;
  return true;
}
// Evaluated at compile time: a new entry placed out of order stops the build here instead of
// making lookups silently miss it.
static_assert(isSorted(), "symbol names must be sorted and unique");

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run.
std::span<const SymbolGlyph> allSymbolGlyphs() { return glyphs; }

// Lookup takes logarithmic time over the sorted table, and the answer depends only on the exact
// name: no case folding and no trimming.
std::optional<char16_t> symbolCodePoint(QStringView symbolName) {
  // Views the QStringView's UTF-16 units in place, without copying, so that they compare with the
  // table's names through the same operator that isSorted uses.
  const std::u16string_view name(symbolName.utf16(), static_cast<size_t>(symbolName.size()));
  // lower_bound finds the first entry whose name is not less than the key. This is the match if
  // there is one, and otherwise the entry the key would sit before.
  const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), name,
                                      [](const SymbolGlyph& glyph, std::u16string_view key) { return glyph.symbolName < key; });
  // The equality test rejects near misses. "chevron" lands on "chevron.down" and yields nothing,
  // as does any name past "xmark.circle.fill", which lands on end().
  if (found == glyphs.end() || found->symbolName != name) return std::nullopt;
  // Only the code point is returned; the Material Icons name in the entry is reached through
  // allSymbolGlyphs.
  return found->codePoint;
}
