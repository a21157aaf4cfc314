import QtQuick
import Brivora.Ui

// The last item of every drawer: closes the open drawer.
PlainButton {
    required property ControlBarState frame

    objectName: "collapseDrawerButton"
    implicitWidth: 28
    implicitHeight: 48
    helpText: frame.collapseDrawerHelp
    background: Rectangle {
        radius: 9
        color: BarPalette.white(0.09)
    }
    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            name: "chevron.up"
            size: 11
            color: BarPalette.white(0.75)
        }
    }
    onClicked: frame.closeDrawer()
}
