import QtQuick
import Brivora.Ui

// An input device chip of the microphone drawer, with a check mark while it
// is the chosen one. The caller says whether it is selected.
PlainButton {
    id: chip
    property string title
    property bool isSelected
    readonly property color foreground: isSelected ? "black" : BarPalette.white(0.86)

    text: title
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 7
    background: Rectangle {
        radius: height / 2
        color: chip.isSelected ? Qt.rgba(0.18, 0.92, 0.78, 1) : BarPalette.white(0.12)
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 4
            SymbolImage {
                objectName: "checkmark"
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.isSelected
                name: "checkmark.circle.fill"
                size: 9.5
                color: chip.foreground
            }
            Text {
                objectName: "chipTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                font.pixelSize: 10
                font.bold: true
                color: chip.foreground
            }
        }
    }
}
