import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The volume mixer's first card: the recording gain, its slider between a
// quiet and a loud speaker, and its presets.
AudioMixerCard {
    id: card
    required property AudioMixerWindowState mixer
    readonly property color recordingGreen: Qt.rgba(0.28, 0.94, 0.48, 1)
    readonly property color secondary: BarPalette.white(0.55)

    rowSpacing: 11
    color: BarPalette.white(0.05)
    border.color: BarPalette.faded(Qt.rgba(0.19, 0.82, 0.35, 1), 0.3)
    symbol: "film.fill"
    title: mixer.recording.title
    titleSize: 15
    titleColour: recordingGreen
    status: mixer.recording.valueText
    statusSize: 14
    statusColour: recordingGreen

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        SymbolImage {
            name: "speaker.wave.1.fill"
            size: 14
            color: card.secondary
        }
        TintedSlider {
            Layout.fillWidth: true
            objectName: "recordingSlider"
            Accessible.name: card.title
            from: 0
            to: card.mixer.recording.maximum
            stepSize: 0.05
            snapMode: Slider.SnapAlways
            value: card.mixer.recording.level
            tint: Qt.rgba(0.22, 0.86, 0.42, 1)
            onMoved: card.mixer.recording.setLevel(value)
        }
        SymbolImage {
            name: "speaker.wave.3.fill"
            size: 14
            color: card.recordingGreen
        }
    }
    Row {
        spacing: 6
        ReadableText {
            anchors.verticalCenter: parent.verticalCenter
            text: card.mixer.presetsCaption
            font.pixelSize: 12
            color: card.secondary
        }
        Repeater {
            model: card.mixer.recording.chips
            AudioMixerPresetChip {
                required property int index
                required property var modelData
                objectName: "recordingPreset"
                title: modelData.title
                isSelected: modelData.selected
                onClicked: card.mixer.recording.choosePreset(index)
            }
        }
    }
}
