import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The volume mixer's third card: the speakers' volume, its slider and its
// presets on one line.
AudioMixerCard {
    id: card
    required property AudioMixerWindowState mixer

    rowSpacing: 10
    color: BarPalette.white(0.04)
    border.color: BarPalette.white(0.09)
    symbol: "hifispeaker.fill"
    title: mixer.speaker.title
    titleSize: 14
    titleColour: BarPalette.white(0.9)
    status: mixer.speakerStatus
    statusSize: 13
    statusColour: BarPalette.white(0.85)

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        TintedSlider {
            Layout.fillWidth: true
            objectName: "speakerSlider"
            Accessible.name: card.title
            from: 0
            to: card.mixer.speaker.maximum
            value: card.mixer.speaker.level
            tint: Qt.rgba(0.04, 0.52, 1.0, 1)
            onMoved: card.mixer.speaker.setLevel(value)
        }
        Repeater {
            model: card.mixer.speaker.chips
            AudioMixerPresetChip {
                required property int index
                required property var modelData
                objectName: "speakerPreset"
                title: modelData.title
                isSelected: modelData.selected
                onClicked: card.mixer.speaker.choosePreset(index)
            }
        }
    }
}
