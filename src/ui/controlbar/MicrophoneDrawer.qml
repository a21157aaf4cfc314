import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The microphone drawer: the microphone switch, the input device chips
// (scrolling sideways when they do not fit) and the microphone gain.
RowLayout {
    id: drawer
    required property QtObject vm

    readonly property color micTeal: Qt.rgba(0.18, 0.90, 0.78, 1)

    objectName: "microphoneDrawer"
    spacing: 10

    MicrophoneDrawerState {
        id: microphone
        model: drawer.vm
    }

    PlainButton {
        id: micSwitch
        readonly property bool on: microphone.micOn

        objectName: "microphoneSwitch"
        // Its texts are drawn inside: name it by them for screen readers.
        Accessible.name: microphone.switchTitle
        Accessible.description: microphone.switchHint
        implicitWidth: switchLabel.implicitWidth + 26
        implicitHeight: 50
        background: Rectangle {
            radius: 12
            color: micSwitch.on ? Qt.rgba(0.10, 0.38, 0.34, 0.7) : BarPalette.white(0.08)
            border.width: 1.2
            border.color: micSwitch.on ? BarPalette.faded(drawer.micTeal, 0.85) : BarPalette.white(0.14)
        }
        contentItem: Item {
            Row {
                id: switchLabel
                anchors.centerIn: parent
                spacing: 9
                Rectangle {
                    objectName: "switchBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    radius: 15
                    color: micSwitch.on ? drawer.micTeal : BarPalette.faded(BarPalette.systemRed, 0.25)
                    SymbolImage {
                        objectName: "switchSymbol"
                        anchors.centerIn: parent
                        name: micSwitch.on ? "mic.fill" : "mic.slash.fill"
                        size: 13.5
                        color: micSwitch.on ? "black" : Qt.rgba(1.0, 0.45, 0.42, 1)
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "switchTitle"
                        text: microphone.switchTitle
                        font.pixelSize: 12
                        font.bold: true
                        color: "white"
                    }
                    Text {
                        objectName: "switchHint"
                        text: microphone.switchHint
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: micSwitch.on ? drawer.micTeal : BarPalette.white(0.6)
                    }
                }
            }
        }
        onClicked: microphone.toggleMicrophone()
    }

    DrawerCard {
        objectName: "deviceCard"
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        horizontalPadding: 12
        strokeColour: BarPalette.faded(drawer.micTeal, 0.28)

        RowLayout {
            Layout.fillWidth: true
            spacing: 5
            SymbolImage {
                name: "waveform.and.mic"
                size: 10.5
                color: drawer.micTeal
            }
            ReadableText {
                objectName: "cardTitle"
                text: microphone.deviceTitle
                font.pixelSize: 11
                font.bold: true
                color: "white"
            }
            Item { Layout.fillWidth: true }
        }
        Flickable {
            objectName: "deviceChipScroller"
            Layout.fillWidth: true
            implicitHeight: chipRow.implicitHeight
            contentWidth: chipRow.implicitWidth
            contentHeight: chipRow.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chipRow
                spacing: 6
                Repeater {
                    // By count, so that a new choice relights the chips
                    // instead of building them again.
                    model: microphone.deviceChips.length
                    MicDeviceChip {
                        required property int index
                        readonly property var entry: microphone.deviceChips[index]
                        objectName: "deviceChip"
                        title: entry.title
                        isSelected: entry.selected
                        onClicked: microphone.selectDevice(index)
                    }
                }
            }
        }
    }

    VolumeCard {
        objectName: "micVolumeCard"
        // Wider only where the system font is too wide for its header.
        Layout.preferredWidth: Math.max(280, implicitWidth)
        Layout.preferredHeight: 50
        horizontalPadding: 12
        control: microphone.volume
        symbol: "speaker.wave.2.bubble.fill"
        accent: drawer.micTeal
        valueWidth: 40
        strokeColour: BarPalette.faded(drawer.micTeal, 0.28)
    }
}
