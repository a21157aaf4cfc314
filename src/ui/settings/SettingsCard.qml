import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// A card of a settings tab: its rows in a column on a faint rounded fill,
// as wide as the tab.
Rectangle {
    id: card
    default property alias rows: column.data
    property alias rowSpacing: column.spacing
    property real inset: 14
    property color outline: BarPalette.white(0.1)

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * inset
    radius: 12
    color: BarPalette.white(0.05)
    border.width: 1
    border.color: outline

    ColumnLayout {
        id: column
        x: card.inset
        y: card.inset
        width: card.width - 2 * card.inset
        spacing: 10
    }
}
