import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A preset of the volume mixer's recording and speaker cards: a capsule,
// recording green while lit.
PlainButton {
    id: chip
    property string title
    property bool isSelected
    readonly property color recordingGreen: Qt.rgba(0.28, 0.94, 0.48, 1)

    text: title
    implicitWidth: chipLabel.implicitWidth + 18
    implicitHeight: chipLabel.implicitHeight + 10
    background: Rectangle {
        radius: height / 2
        color: chip.isSelected ? chip.recordingGreen : BarPalette.white(0.1)
    }
    contentItem: Text {
        id: chipLabel
        objectName: "label"
        text: chip.title
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: chip.isSelected ? "black" : BarPalette.white(0.85)
    }
}
