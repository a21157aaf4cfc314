import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// A card of the drawers: its children (a header over a body) stacked and
// padded on a faint rounded fill, outlined in the card's colour. Without a
// fixed height it is as high as its content.
Rectangle {
    id: card
    property color strokeColour
    property real horizontalPadding: 11
    default property alias content: column.data

    implicitWidth: column.implicitWidth + 2 * horizontalPadding
    implicitHeight: column.implicitHeight + 14
    radius: 12
    color: BarPalette.white(0.07)
    border.width: 1
    border.color: strokeColour

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: card.horizontalPadding
        anchors.rightMargin: card.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
    }
}
