import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A card of the live setup window: a rounded panel outlined in its own
// colour, its symbol and title first, then its rows.
Rectangle {
    id: card
    default property alias rows: column.data
    // What the title line holds at its far end.
    property alias trailing: trailingSlot.data
    property string symbol
    property string title
    property color titleColour
    property color outline

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: BarPalette.white(0.05)
    border.width: 1
    border.color: outline
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10
        RowLayout {
            id: titleRow
            Layout.fillWidth: true
            spacing: 8
            SymbolImage {
                name: card.symbol
                size: 15
                color: card.titleColour
            }
            ReadableText {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.title
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                font.bold: true
                color: card.titleColour
            }
            Row { id: trailingSlot }
        }
    }
}
