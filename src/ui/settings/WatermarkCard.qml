import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The watermark card of the recording and AI tab: the switch, the text, the
// logo (with a warning when its file cannot be drawn), the corner and the
// opacity. Every row stays usable while the watermark is off.
SettingsCard {
    id: card
    required property ViewModelBridge vm
    readonly property color yellow: "#ffd60a"
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)
    // The logo file may have gone while the window was closed.
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    objectName: "watermarkCard"
    outline: Qt.rgba(1.0, 0.84, 0.04, 0.32)
    inset: 15
    rowSpacing: 11
    onOnScreenChanged: if (onScreen) watermark.recheckLogo()

    WatermarkCardState {
        id: watermark
        model: card.vm.model
    }

    // Captions share one width unless their text needs more.
    component Caption: ReadableText {
        Layout.preferredWidth: Math.max(90, implicitWidth)
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
    }

    RowLayout {
        Layout.fillWidth: true
        SymbolImage { name: "seal.fill"; size: 15; color: card.yellow }
        ReadableText {
            text: watermark.texts.title
            font.pixelSize: 15
            font.bold: true
            color: card.yellow
            Layout.fillWidth: true
        }
        TintedSwitch {
            objectName: "watermarkSwitch"
            tint: card.yellow
            text: watermark.enabledText
            checked: watermark.enabled
            onToggled: watermark.setEnabled(checked)
        }
    }
    ReadableText {
        text: watermark.texts.description
        font.pixelSize: 12
        color: card.secondary
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Caption { text: watermark.texts.textCaption }
        TextField {
            objectName: "watermarkText"
            Accessible.name: watermark.texts.textCaption
            Layout.fillWidth: true
            font.pixelSize: 13
            placeholderText: watermark.texts.textPlaceholder
            text: watermark.text
            onTextEdited: watermark.setText(text)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Caption { text: watermark.texts.logoCaption }
        ReadableText {
            objectName: "logoName"
            text: watermark.logoText
            font.pixelSize: 12
            color: card.secondary
            elide: Text.ElideMiddle
            Layout.fillWidth: true
        }
        SettingsButton {
            objectName: "chooseLogoButton"
            text: watermark.texts.chooseLogo
            onClicked: watermark.chooseLogo()
        }
        SettingsButton {
            objectName: "clearLogoButton"
            visible: watermark.hasLogo
            text: watermark.texts.clearLogo
            onClicked: watermark.clearLogo()
        }
    }
    RowLayout {
        objectName: "logoProblemRow"
        visible: watermark.logoProblem !== ""
        Layout.fillWidth: true
        spacing: 6
        SymbolImage { name: "exclamationmark.triangle.fill"; size: 12; color: "#ff9f0a" }
        ReadableText {
            objectName: "logoProblem"
            text: watermark.logoProblem
            font.pixelSize: 12
            color: "#ff9f0a"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Caption { text: watermark.texts.positionCaption }
        OptionPicker {
            objectName: "cornerPicker"
            Layout.preferredWidth: 140
            options: watermark.cornerOptions
            currentIndex: watermark.cornerIndex
            onActivated: index => watermark.chooseCorner(index)
        }
        Item { Layout.fillWidth: true }
        ReadableText {
            objectName: "opacityText"
            text: watermark.opacityText
            font.pixelSize: 12
            color: "white"
        }
        TintedSlider {
            objectName: "opacitySlider"
            Accessible.name: watermark.opacityText
            Layout.preferredWidth: 120
            tint: card.yellow
            from: watermark.lowestOpacity
            to: 1.0
            value: watermark.opacity
            onMoved: watermark.setOpacity(value)
        }
    }
}
