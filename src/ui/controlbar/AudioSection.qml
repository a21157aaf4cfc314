import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The system-audio switch with its meter, the volume mixer drawer button and
// the microphone drawer button with the microphone's meter.
Row {
    id: section
    required property QtObject vm

    readonly property color systemGreen: Qt.rgba(0.22, 0.88, 0.38, 1)
    readonly property color mixerCyan: Qt.rgba(0.32, 0.90, 0.98, 1)
    readonly property color micTeal: Qt.rgba(0.18, 0.90, 0.78, 1)

    objectName: "audioAndVoiceSection"
    spacing: 8

    AudioSectionState {
        id: audio
        model: section.vm
    }

    // A source's button: state icon, text and dot over its level meter.
    component SourceButton: PlainButton {
        id: source
        property bool isOn
        property string symbol
        property string label
        property color iconColour
        property color labelColour
        property color dotColour
        property var bars
        property color meterColour

        text: label
        implicitHeight: 44
        contentItem: Item {
            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 5
                anchors.bottomMargin: 5
                spacing: 4
                RowLayout {
                    spacing: 4
                    SymbolImage {
                        objectName: "symbol"
                        name: source.symbol
                        size: 11
                        color: source.iconColour
                    }
                    Text {
                        objectName: "label"
                        text: source.label
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: source.labelColour
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 2
                    }
                    Rectangle {
                        objectName: "dot"
                        implicitWidth: 6
                        implicitHeight: 6
                        radius: 3
                        color: source.dotColour
                    }
                }
                LevelMeterBars {
                    Layout.fillWidth: true
                    bars: source.bars
                    isOn: source.isOn
                    activeColor: source.meterColour
                }
            }
        }
    }

    SourceButton {
        objectName: "systemAudioButton"
        implicitWidth: 124
        isOn: audio.systemAudioOn
        symbol: isOn ? "speaker.wave.2.fill" : "speaker.slash.fill"
        label: audio.systemAudioText
        iconColour: isOn ? section.systemGreen : BarPalette.systemGray
        labelColour: isOn ? "white" : BarPalette.white(0.5)
        dotColour: isOn ? section.systemGreen : BarPalette.faded(BarPalette.systemGray, 0.4)
        bars: audio.systemAudioBars
        meterColour: section.systemGreen
        helpText: audio.systemAudioHelp
        background: Rectangle {
            radius: 11
            color: BarPalette.white(audio.systemAudioOn ? 0.1 : 0.04)
            border.width: 1
            border.color: audio.systemAudioOn ? BarPalette.faded(section.systemGreen, 0.45) : BarPalette.white(0.08)
        }
        onClicked: audio.toggleSystemAudio()
    }

    PlainButton {
        id: mixer
        readonly property bool lit: audio.mixerOpen || audio.mixerIsolated
        readonly property color foreground: lit ? section.mixerCyan : BarPalette.white(0.88)

        objectName: "mixerButton"
        implicitWidth: Math.max(66, mixerLabel.implicitWidth + 14)
        implicitHeight: 44
        helpText: audio.mixerHelp
        background: Rectangle {
            radius: 11
            color: audio.mixerOpen ? Qt.rgba(0.12, 0.44, 0.56, 0.8)
                 : audio.mixerIsolated ? Qt.rgba(0.10, 0.36, 0.46, 0.65) : BarPalette.white(0.08)
            border.width: audio.mixerOpen ? 1.4 : 1
            border.color: mixer.lit ? BarPalette.faded(section.mixerCyan, 0.85) : BarPalette.white(0.12)
        }
        contentItem: Item {
            Column {
                id: mixerLabel
                anchors.centerIn: parent
                spacing: 3
                SymbolImage {
                    objectName: "symbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: audio.mixerIsolated ? "headphones" : "slider.horizontal.3"
                    size: 13.5
                    color: mixer.foreground
                }
                Text {
                    objectName: "label"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: audio.mixerCaption
                    font.pixelSize: 10
                    font.bold: true
                    color: mixer.foreground
                }
            }
        }
        onClicked: audio.toggleMixer()
    }

    SourceButton {
        objectName: "microphoneButton"
        implicitWidth: 122
        isOn: audio.micOn
        symbol: isOn ? "mic.fill" : "mic.slash.fill"
        label: audio.micText
        iconColour: isOn ? section.micTeal : BarPalette.faded(BarPalette.systemRed, 0.82)
        labelColour: isOn ? "white" : BarPalette.white(0.62)
        dotColour: isOn ? section.micTeal : BarPalette.faded(BarPalette.systemGray, 0.45)
        bars: audio.micBars
        meterColour: section.micTeal
        helpText: audio.micHelp
        background: Rectangle {
            radius: 11
            color: audio.micDrawerOpen ? Qt.rgba(0.10, 0.42, 0.38, 0.68)
                 : audio.micOn ? Qt.rgba(0.10, 0.35, 0.32, 0.45) : BarPalette.white(0.05)
            border.width: audio.micDrawerOpen ? 1.4 : 1
            border.color: audio.micDrawerOpen || audio.micOn ? BarPalette.faded(section.micTeal, 0.8) : BarPalette.white(0.09)
        }
        onClicked: audio.toggleMicrophoneDrawer()
    }
}
