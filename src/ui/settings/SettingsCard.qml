import QtQuick
import QtQuick.Layouts

// A card of a settings tab: a column on a faint rounded ground, outlined in
// the card's colour.
Rectangle {
    default property alias rows: column.data
    property alias rowSpacing: column.spacing
    property color outline

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 30
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: outline
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 15
        spacing: 12
    }
}
