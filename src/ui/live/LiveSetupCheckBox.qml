import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A checkbox drawn for the dark window, its text wrapped beside it.
CheckBox {
    id: check
    Layout.fillWidth: true
    spacing: 8
    Accessible.name: text
    indicator: Rectangle {
        x: check.leftPadding
        y: (check.height - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 4
        color: check.checked ? Qt.rgba(0.04, 0.52, 1.0, 1) : BarPalette.white(0.08)
        border.width: check.checked ? 0 : 1
        border.color: BarPalette.white(0.35)
        SymbolImage {
            anchors.centerIn: parent
            visible: check.checked
            name: "checkmark"
            size: 12
            color: "white"
        }
    }
    contentItem: Text {
        objectName: "label"
        leftPadding: check.indicator.width + check.spacing
        text: check.text
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
        color: "white"
    }
}
