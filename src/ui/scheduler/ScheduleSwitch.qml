import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// An on/off switch drawn plainly, so the software renderer shows it too: a
// capsule filled with `tint` while on and a white knob at the lit end.
AbstractButton {
    id: toggle
    property color tint: Qt.rgba(0.2, 0.84, 0.36, 1)
    property bool small: false

    checkable: true
    hoverEnabled: true
    implicitWidth: small ? 30 : 40
    implicitHeight: small ? 18 : 24
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked

    background: Rectangle {
        objectName: "track"
        radius: height / 2
        color: toggle.checked ? toggle.tint : BarPalette.white(0.18)
        border.width: 1
        border.color: BarPalette.white(0.12)
        Rectangle {
            readonly property real inset: 2
            x: toggle.checked ? parent.width - width - inset : inset
            anchors.verticalCenter: parent.verticalCenter
            width: parent.height - 2 * inset
            height: width
            radius: width / 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
