import QtQuick
import QtQuick.Controls.Basic

// A determinate progress bar of the library's AI cards: a thin rounded
// track with the part done filled in the card's tint.
ProgressBar {
    id: bar
    property color tint: "#0a84ff"

    from: 0
    to: 1
    background: Rectangle {
        objectName: "track"
        implicitWidth: 200
        implicitHeight: 6
        radius: 3
        color: Qt.rgba(1, 1, 1, 0.14)
    }
    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 6
        Rectangle {
            objectName: "fill"
            width: bar.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: bar.tint
        }
    }
}
