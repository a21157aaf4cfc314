import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The stand-alone volume mixer: a header with the system-audio meter over
// three cards, the recording gain, the listening level of the picked
// window's application and the speakers' volume. Holds no state: everything
// follows the model, and the hosting window fits itself to this item's
// implicit size.
Rectangle {
    id: view
    required property ViewModelBridge vm
    // The speakers' volume is read afresh each time the window comes on
    // screen; nothing polls it while the window stays open.
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    readonly property color secondary: BarPalette.white(0.55)

    implicitWidth: 590
    implicitHeight: parts.implicitHeight + 40
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    onOnScreenChanged: if (onScreen) mixerState.refreshSpeakerVolume()

    AudioMixerWindowState {
        id: mixerState
        model: view.vm.model
    }

    ColumnLayout {
        id: parts
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 16

        RowLayout {
            objectName: "headerBar"
            Layout.fillWidth: true
            spacing: 12

            Canvas {
                // A rounded square with a diagonal gradient, which a
                // Rectangle's gradient cannot draw.
                implicitWidth: 42
                implicitHeight: 42
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    const gradient = context.createLinearGradient(0, 0, width, height)
                    gradient.addColorStop(0, Qt.rgba(0.16, 0.78, 0.45, 1))
                    gradient.addColorStop(1, Qt.rgba(0.10, 0.50, 0.65, 1))
                    context.fillStyle = gradient
                    context.beginPath()
                    context.roundedRect(0, 0, width, height, 12, 12)
                    context.fill()
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: "slider.horizontal.below.waveform"
                    size: 20
                    color: "white"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                ReadableText {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: mixerState.title
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    font.bold: true
                    color: "white"
                }
                ReadableText {
                    objectName: "subtitle"
                    Layout.fillWidth: true
                    text: mixerState.subtitle
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: view.secondary
                }
            }

            Rectangle {
                implicitWidth: meterBox.implicitWidth + 20
                implicitHeight: meterBox.implicitHeight + 12
                radius: 10
                color: BarPalette.black(0.3)
                Column {
                    id: meterBox
                    anchors.centerIn: parent
                    spacing: 3
                    ReadableText {
                        objectName: "meterCaption"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: mixerState.meterCaption
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: view.secondary
                    }
                    LevelMeterBars {
                        objectName: "headerMeter"
                        anchors.horizontalCenter: parent.horizontalCenter
                        bars: mixerState.meterBars
                        isOn: mixerState.systemAudioOn
                        activeColor: Qt.rgba(0.24, 0.92, 0.44, 1)
                        expandFullWidth: false
                    }
                }
            }
        }

        AudioMixerRecordingCard {
            objectName: "recordingGainSection"
            mixer: mixerState
        }
        AudioMixerListeningCard {
            objectName: "lectureAppIsolationSection"
            mixer: mixerState
        }
        AudioMixerSpeakerCard {
            objectName: "speakerVolumeSection"
            mixer: mixerState
        }
    }
}
