import QtQuick
import Brivora.Ui

// A square-ish tile of the bar: an icon over a one-line caption on a rounded
// white-tinted background.
PlainButton {
    id: tile
    property string symbol
    property real symbolSize: 14
    property string caption
    property real tileWidth: 50
    property color foreground: BarPalette.white(0.9)
    property color fill: BarPalette.white(0.1)
    property color stroke: BarPalette.white(0.12)

    text: caption
    implicitWidth: tileWidth
    implicitHeight: 44
    background: Rectangle {
        radius: 11
        color: tile.fill
        border.width: 1
        border.color: tile.stroke
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 3
            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: tile.symbol
                size: tile.symbolSize
                color: tile.foreground
            }
            Text {
                objectName: "caption"
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.caption
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: tile.foreground
            }
        }
    }
}
