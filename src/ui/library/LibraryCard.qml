import QtQuick
import QtQuick.Layouts

// A card of the library's inspector: a faint fill, a thin outline in the
// card's colour, its rows stacked inside.
Rectangle {
    default property alias rows: column.data
    property color outline: Qt.rgba(1, 1, 1, 0.1)

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: outline
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10
    }
}
