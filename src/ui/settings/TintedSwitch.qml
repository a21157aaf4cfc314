import QtQuick
import QtQuick.Controls.Basic

// A switch with its label before it, its track in `tint` while on.
Switch {
    id: toggle
    property color tint

    font.pixelSize: 12
    font.weight: Font.DemiBold
    spacing: 8
    Accessible.name: text
    indicator: Rectangle {
        x: toggle.width - width - toggle.rightPadding
        y: toggle.topPadding + (toggle.availableHeight - height) / 2
        implicitWidth: 38
        implicitHeight: 22
        radius: height / 2
        color: toggle.checked ? toggle.tint : Qt.rgba(1, 1, 1, 0.2)
        Rectangle {
            x: toggle.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: "white"
        }
    }
    contentItem: Text {
        objectName: "label"
        rightPadding: toggle.indicator.width + toggle.spacing
        text: toggle.text
        font: toggle.font
        color: "white"
        verticalAlignment: Text.AlignVCenter
    }
}
