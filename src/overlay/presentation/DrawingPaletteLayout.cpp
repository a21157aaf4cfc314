/*
 * Computes the palette's geometry: builds the row as a list of sized items, sums their widths and
 * gaps to size the capsule, centres the capsule in the window, then walks the row left to right
 * placing each item on the capsule's vertical centre. Dividers go to their own list, and the
 * single swatches item expands into one control per ink colour. Controls are stored in row order,
 * which is the order hit testing checks them in.
 */
#include "overlay/presentation/DrawingPaletteLayout.h"

#include "core/Localization.h"

#include <algorithm>

namespace {

constexpr double rowSpacing = 7;
constexpr double swatchSpacing = 5;
constexpr double horizontalPadding = 12;
constexpr double verticalPadding = 8;
constexpr double toolPaddingX = 8;
constexpr double toolPaddingY = 6;
constexpr double iconTitleSpacing = 4;
constexpr double dividerHeight = 22;
constexpr double swatchSide = 18;
constexpr QSizeF actionButton(28, 28);
constexpr QSizeF closeButton(26, 28);

// One entry of the row before placement; the monostate alternative marks a divider, which becomes
// a rect but no control.
struct Item {
  std::variant<DrawingPaletteLayout::Action, std::monostate> action;  // monostate: a divider
  QSizeF size;
};

}  // namespace

DrawingPaletteLayout DrawingPaletteLayout::make(const QSizeF& windowSize, double iconWidth, double titleHeight,
                                                const std::function<double(AnnotationToolMode)>& toolTitleWidth) {
  std::vector<Item> items;
  for (AnnotationToolMode tool : allCases(AnnotationToolMode{})) {
    // Width is 8 of padding each side, the icon, a gap of 4 and the title; height is 12 of padding
    // plus the taller of title and icon.
    items.push_back({Action(tool), QSizeF(toolPaddingX * 2 + iconWidth + iconTitleSpacing + toolTitleWidth(tool),
                                          toolPaddingY * 2 + std::max(titleHeight, iconWidth))});
  }
  items.push_back({std::monostate{}, QSizeF(1, dividerHeight)});
  const auto colours = allCases(AnnotationInkColor{});
  // The swatches form one item of the row, with their own spacing inside.
  const double swatchesWidth = colours.size() * swatchSide + (colours.size() - 1) * swatchSpacing;
  // The first colour only marks this item as the swatches; the placement loop replaces it with one
  // control per colour.
  items.push_back({Action(colours.front()), QSizeF(swatchesWidth, swatchSide)});
  items.push_back({std::monostate{}, QSizeF(1, dividerHeight)});
  items.push_back({Action(Button::undo), actionButton});
  items.push_back({Action(Button::clear), actionButton});
  items.push_back({Action(Button::close), closeButton});

  // Counting n items gives n - 1 gaps of 7 between them.
  double rowWidth = rowSpacing * (items.size() - 1);
  double rowHeight = 0;
  for (const Item& item : items) {
    rowWidth += item.size.width();
    rowHeight = std::max(rowHeight, item.size.height());
  }
  const QSizeF capsuleSize(rowWidth + horizontalPadding * 2, rowHeight + verticalPadding * 2);
  DrawingPaletteLayout layout;
  // Centred both ways; a window narrower than the capsule gives it a negative left edge.
  layout.capsule = QRectF(QPointF((windowSize.width() - capsuleSize.width()) / 2,
                                  (windowSize.height() - capsuleSize.height()) / 2),
                          capsuleSize);
  const double centreY = layout.capsule.center().y();
  double x = layout.capsule.left() + horizontalPadding;
  for (const Item& item : items) {
    const QRectF rect(x, centreY - item.size.height() / 2, item.size.width(), item.size.height());
    if (std::holds_alternative<std::monostate>(item.action)) {
      layout.dividers.push_back(rect);
    } else if (const Action& action = std::get<Action>(item.action); std::holds_alternative<AnnotationInkColor>(action)) {
      double swatchX = x;
      for (AnnotationInkColor colour : colours) {
        layout.controls.push_back({colour, QRectF(swatchX, rect.top(), swatchSide, swatchSide)});
        swatchX += swatchSide + swatchSpacing;
      }
    } else {
      layout.controls.push_back({action, rect});
    }
    x += item.size.width() + rowSpacing;
  }
  return layout;
}

// Returns the first control that contains the point; the pointer is into this layout's controls,
// so it lasts only as long as the layout does.
const DrawingPaletteLayout::Control* DrawingPaletteLayout::controlAt(const QPointF& point) const {
  for (const Control& control : controls) {
    if (control.rect.contains(point)) return &control;
  }
  return nullptr;
}

QString DrawingPaletteLayout::helpText(const Action& action) {
  const auto* button = std::get_if<Button>(&action);
  // Tools and swatches hold no Button and so get empty text.
  if (!button) return {};
  switch (*button) {
    case Button::undo: return tr(QStringLiteral("방금 그린 선 취소"), QStringLiteral("Undo last stroke"));
    case Button::clear: return tr(QStringLiteral("판서 모두 지우기"), QStringLiteral("Clear all drawings"));
    case Button::close: return tr(QStringLiteral("판서 팔레트 닫기"), QStringLiteral("Close drawing bar"));
  }
  return {};
}
