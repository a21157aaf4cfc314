import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// A card of the volume mixer: a rounded panel whose first row is its title
// with its symbol and its level at the far end, then its own rows. The
// card's fill and outline are its user's.
Rectangle {
    id: card
    default property alias rows: column.data
    property alias rowSpacing: column.spacing
    property string symbol
    property string title
    property int titleSize
    property color titleColour
    property bool showsStatus: true
    property string status
    property int statusSize
    property color statusColour

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 28
    radius: 12
    border.width: 1
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage {
                name: card.symbol
                size: card.titleSize
                color: card.titleColour
            }
            ReadableText {
                objectName: "title"
                Layout.fillWidth: true
                text: card.title
                wrapMode: Text.WordWrap
                font.pixelSize: card.titleSize
                font.bold: true
                color: card.titleColour
            }
            ReadableText {
                objectName: "status"
                visible: card.showsStatus
                text: card.status
                font.pixelSize: card.statusSize
                font.bold: true
                font.family: "monospace"
                color: card.statusColour
            }
        }
    }
}
