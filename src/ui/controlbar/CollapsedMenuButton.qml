import QtQuick
import Brivora.Ui

// The collapsed bar: a small glass capsule that expands the bar, with a dot
// while a recording runs (orange while paused).
PlainButton {
    id: capsule
    required property ControlBarState frame

    objectName: "collapsedMenuButton"
    implicitWidth: label.implicitWidth + 28
    implicitHeight: 36
    text: frame.menuText
    helpText: frame.expandHelp
    background: GlassCapsule {
        fillOpacity: 0.42
        borderOpacity: 0.22
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                objectName: "stateDot"
                anchors.verticalCenter: parent.verticalCenter
                visible: capsule.frame.showsStateDot
                width: 8
                height: 8
                radius: 4
                color: capsule.frame.isPaused ? BarPalette.systemOrange : Qt.rgba(1.0, 0.27, 0.24, 1)
            }
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.up"
                size: 11
                color: BarPalette.white(0.95)
            }
            Text {
                objectName: "menuText"
                anchors.verticalCenter: parent.verticalCenter
                text: capsule.frame.menuText
                font.pixelSize: 12
                font.bold: true
                color: BarPalette.white(0.95)
            }
        }
    }
    onClicked: frame.expand()
}
