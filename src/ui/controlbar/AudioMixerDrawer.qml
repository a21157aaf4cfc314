import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The volume mixer drawer: the recording gain of the computer's sound, the
// listening level of the recorded window's application (or the hint that
// leads to picking a window) and the speaker volume, side by side.
RowLayout {
    id: drawer
    required property QtObject vm

    readonly property color recordGreen: Qt.rgba(0.25, 0.92, 0.44, 1)
    readonly property color listenCyan: Qt.rgba(0.32, 0.90, 0.98, 1)
    readonly property color speakerBlue: Qt.rgba(0.45, 0.72, 1.00, 1)

    objectName: "audioMixerDrawer"
    spacing: 10

    AudioMixerDrawerState {
        id: mixer
        model: drawer.vm
    }

    VolumeCard {
        objectName: "recordVolumeCard"
        Layout.fillWidth: true
        control: mixer.recording
        symbol: "film.fill"
        accent: drawer.recordGreen
        strokeColour: BarPalette.faded(drawer.recordGreen, 0.28)
    }

    VolumeCard {
        objectName: "listenVolumeCard"
        Layout.fillWidth: true
        visible: mixer.listensToWindow
        control: mixer.listening
        symbol: "headphones"
        badge: mixer.windowBadge
        accent: drawer.listenCyan
        strokeColour: BarPalette.faded(drawer.listenCyan, 0.32)
    }

    DrawerCard {
        objectName: "isolationHintCard"
        Layout.fillWidth: true
        visible: !mixer.listensToWindow
        strokeColour: BarPalette.faded(drawer.listenCyan, 0.32)

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            SymbolImage {
                name: "headphones"
                size: 11
                color: drawer.listenCyan
            }
            ReadableText {
                objectName: "cardTitle"
                text: mixer.isolationTitle
                font.pixelSize: 11
                font.bold: true
                color: "white"
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 2
            }
            PlainButton {
                objectName: "pickWindowButton"
                visible: mixer.offersWindowPick
                text: mixer.pickWindowText
                implicitWidth: pickLabel.implicitWidth + 16
                implicitHeight: pickLabel.implicitHeight + 6
                background: Rectangle {
                    radius: height / 2
                    color: drawer.listenCyan
                }
                contentItem: Text {
                    id: pickLabel
                    objectName: "pickWindowText"
                    text: mixer.pickWindowText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 10
                    font.bold: true
                    color: "black"
                }
                onClicked: mixer.pickWindow()
            }
        }
        ReadableText {
            objectName: "isolationHint"
            // One line cut to the card's width; it never widens the card.
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            text: mixer.isolationHint
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            color: BarPalette.white(0.68)
        }
    }

    VolumeCard {
        objectName: "speakerVolumeCard"
        Layout.fillWidth: true
        control: mixer.speaker
        symbol: mixer.speakerSymbol
        accent: drawer.speakerBlue
        valueColour: Qt.rgba(0.55, 0.78, 1.00, 1)
        strokeColour: BarPalette.faded(drawer.speakerBlue, 0.28)
    }
}
