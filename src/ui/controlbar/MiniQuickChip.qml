import QtQuick
import Brivora.Ui

// A small preset chip of the drawers' cards. It holds no state: the caller
// says whether it is selected and what a click does.
PlainButton {
    id: chip
    property string title
    property bool isSelected

    text: title
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    background: Rectangle {
        radius: height / 2
        color: BarPalette.white(chip.isSelected ? 0.92 : 0.13)
    }
    contentItem: Text {
        id: label
        objectName: "chipTitle"
        text: chip.title
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 10
        font.bold: true
        color: chip.isSelected ? "black" : BarPalette.white(0.85)
    }
}
