import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The live setup window: a header with the language switch, four cards (the
// first destination, the second one, the local backup with the bit rate, the
// shield's texts with the webcam's corner) in a scroll area, and a footer with
// the shield's shortcut and the start or end button. Every control writes
// the model at once; the window keeps only whether each stream key is shown
// in clear, and forgets that whenever it is closed.
Rectangle {
    id: view
    required property ViewModelBridge vm
    property bool showPrimaryKey: false
    property bool showSecondaryKey: false
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    readonly property color secondary: BarPalette.white(0.55)
    readonly property color green: Qt.rgba(0.19, 0.82, 0.35, 1)
    readonly property color chipRed: Qt.rgba(0.90, 0.22, 0.28, 1)

    implicitWidth: 680
    implicitHeight: 610
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    // A key left in clear would show to whoever opens the window next.
    onOnScreenChanged: if (!onScreen) {
        showPrimaryKey = false
        showSecondaryKey = false
    }

    LiveSetupWindowState {
        id: live
        model: view.vm.model
    }

    // A card: a rounded panel outlined in its own colour, its title first.
    component Card: Rectangle {
        id: card
        default property alias rows: column.data
        // What the title line holds at its far end.
        property alias trailing: trailingSlot.data
        property string symbol
        property string title
        property color titleColour
        property color outline

        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 28
        radius: 12
        color: BarPalette.white(0.05)
        border.width: 1
        border.color: outline
        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 14
            spacing: 10
            RowLayout {
                id: titleRow
                Layout.fillWidth: true
                spacing: 8
                SymbolImage {
                    name: card.symbol
                    size: 15
                    color: card.titleColour
                }
                Text {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: card.title
                    wrapMode: Text.WordWrap
                    font.pixelSize: 14
                    font.bold: true
                    color: card.titleColour
                }
                Row { id: trailingSlot }
            }
        }
    }

    component RowLabel: Text {
        Layout.preferredWidth: 115
        Layout.maximumWidth: 115
        elide: Text.ElideRight
        font.pixelSize: 12
        color: "white"
    }

    component Field: TextField {
        property bool monospaced: false
        Layout.fillWidth: true
        font.pixelSize: 12
        font.family: monospaced ? "monospace" : Qt.application.font.family
        color: "white"
        placeholderTextColor: BarPalette.white(0.35)
        selectionColor: Qt.rgba(0.04, 0.52, 1.0, 1)
        selectedTextColor: "white"
        selectByMouse: true
        background: Rectangle {
            implicitHeight: 28
            radius: 6
            color: BarPalette.white(0.06)
            border.width: 1
            border.color: parent.activeFocus ? Qt.rgba(0.04, 0.52, 1.0, 1) : BarPalette.white(0.2)
        }
    }

    // A bordered button with a symbol or a word.
    component BorderedButton: PlainButton {
        id: bordered
        property string symbol
        implicitWidth: Math.max(30, borderedLabel.implicitWidth + 18)
        implicitHeight: 28
        background: Rectangle {
            radius: 6
            color: bordered.down ? BarPalette.white(0.18) : BarPalette.white(0.1)
            border.width: 1
            border.color: BarPalette.white(0.2)
        }
        contentItem: Item {
            Text {
                id: borderedLabel
                objectName: "label"
                anchors.centerIn: parent
                visible: bordered.symbol === ""
                text: bordered.text
                font.pixelSize: 12
                color: "white"
            }
            SymbolImage {
                anchors.centerIn: parent
                visible: bordered.symbol !== ""
                name: bordered.symbol
                size: 14
                color: "white"
            }
        }
    }

    // A choice among a few: its label on a rounded rectangle or a capsule,
    // in the card's colours while it is the chosen one.
    component Chip: PlainButton {
        id: chip
        property string title
        property string symbol
        property bool selected
        property bool capsule: true
        property color selectedFill
        property color selectedLabel: "black"
        property real idleLabelOpacity: 0.75
        property real idleFillOpacity: 0.08
        readonly property color labelColour: selected ? selectedLabel : BarPalette.white(idleLabelOpacity)

        text: title
        implicitWidth: chipLabel.implicitWidth + 20
        implicitHeight: chipLabel.implicitHeight + 12
        background: Rectangle {
            radius: chip.capsule ? height / 2 : 7
            color: chip.selected ? chip.selectedFill : BarPalette.white(chip.idleFillOpacity)
        }
        contentItem: Item {
            Row {
                id: chipLabel
                anchors.centerIn: parent
                spacing: 5
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.symbol !== ""
                    name: chip.symbol
                    size: 12
                    color: chip.labelColour
                }
                Text {
                    objectName: "label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.title
                    font.pixelSize: 12
                    font.bold: true
                    color: chip.labelColour
                }
            }
        }
    }

    // A checkbox drawn for the dark window.
    component Check: CheckBox {
        id: check
        Layout.fillWidth: true
        spacing: 8
        indicator: Rectangle {
            x: check.leftPadding
            y: (check.height - height) / 2
            implicitWidth: 16
            implicitHeight: 16
            radius: 4
            color: check.checked ? Qt.rgba(0.04, 0.52, 1.0, 1) : BarPalette.white(0.08)
            border.width: check.checked ? 0 : 1
            border.color: BarPalette.white(0.35)
            SymbolImage {
                anchors.centerIn: parent
                visible: check.checked
                name: "checkmark"
                size: 12
                color: "white"
            }
        }
        contentItem: Text {
            objectName: "label"
            leftPadding: check.indicator.width + check.spacing
            text: check.text
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 12
            color: "white"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "headerBar"
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 28
            color: BarPalette.black(0.22)
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 12

                Canvas {
                    // A rounded square with a diagonal gradient, which a
                    // Rectangle's gradient cannot draw.
                    implicitWidth: 40
                    implicitHeight: 40
                    onPaint: {
                        const context = getContext("2d")
                        context.reset()
                        const gradient = context.createLinearGradient(0, 0, width, height)
                        gradient.addColorStop(0, Qt.rgba(1.0, 0.24, 0.30, 1))
                        gradient.addColorStop(1, Qt.rgba(0.75, 0.12, 0.38, 1))
                        context.fillStyle = gradient
                        context.beginPath()
                        context.roundedRect(0, 0, width, height, 10, 10)
                        context.fill()
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "dot.radiowaves.left.and.right"
                        size: 20
                        color: "white"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: live.texts.title
                        wrapMode: Text.WordWrap
                        font.pixelSize: 16
                        font.bold: true
                        color: "white"
                    }
                    Text {
                        objectName: "subtitle"
                        Layout.fillWidth: true
                        text: live.texts.subtitle
                        wrapMode: Text.WordWrap
                        font.pixelSize: 11
                        color: view.secondary
                    }
                }
                LanguageSwitchPill {
                    objectName: "languageSwitch"
                    vm: view.vm
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: BarPalette.white(0.12)
        }

        ScrollView {
            id: scroll
            objectName: "cards"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 14

                Item { implicitHeight: 2 }

                Card {
                    objectName: "primaryPlatformCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    symbol: "antenna.radiowaves.left.and.right"
                    title: live.texts.primaryCard
                    titleColour: Qt.rgba(1.0, 0.42, 0.44, 1)
                    outline: BarPalette.faded(BarPalette.systemRed, 0.32)

                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: live.primaryPlatformChips
                            Chip {
                                required property int index
                                required property var modelData
                                objectName: "primaryPlatformChip"
                                title: modelData.title
                                symbol: modelData.symbol
                                selected: modelData.selected
                                capsule: false
                                selectedFill: view.chipRed
                                selectedLabel: "white"
                                idleLabelOpacity: 0.7
                                idleFillOpacity: 0.07
                                onClicked: live.selectPrimaryPlatform(index)
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.serverLabel }
                        Field {
                            objectName: "primaryServerField"
                            monospaced: true
                            placeholderText: live.texts.serverPlaceholder
                            text: live.primaryServerURL
                            onTextEdited: live.primaryServerURL = text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.keyLabel }
                        Field {
                            objectName: "primaryKeyField"
                            monospaced: true
                            echoMode: view.showPrimaryKey ? TextInput.Normal : TextInput.Password
                            placeholderText: live.texts.keyPrompt
                            text: live.primaryStreamKey
                            onTextEdited: live.primaryStreamKey = text
                        }
                        BorderedButton {
                            objectName: "primaryEyeButton"
                            symbol: view.showPrimaryKey ? "eye.slash.fill" : "eye.fill"
                            helpText: live.texts.showHideKey
                            onClicked: view.showPrimaryKey = !view.showPrimaryKey
                        }
                        BorderedButton {
                            objectName: "primaryPasteButton"
                            text: live.texts.paste
                            onClicked: live.pastePrimaryStreamKey()
                        }
                    }
                }

                Card {
                    objectName: "dualStreamCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    symbol: "arrow.triangle.branch"
                    title: live.texts.dualCard
                    titleColour: Qt.rgba(0.98, 0.76, 0.28, 1)
                    outline: BarPalette.faded(BarPalette.systemOrange, 0.26)
                    trailing: Switch {
                        id: dualSwitch
                        objectName: "dualSwitch"
                        text: live.dualSwitchText
                        checked: live.dualStream
                        onToggled: live.dualStream = checked
                        spacing: 8
                        indicator: Rectangle {
                            x: dualSwitch.width - width - dualSwitch.rightPadding
                            y: (dualSwitch.height - height) / 2
                            implicitWidth: 36
                            implicitHeight: 20
                            radius: 10
                            color: dualSwitch.checked ? BarPalette.systemOrange : BarPalette.white(0.2)
                            Rectangle {
                                x: dualSwitch.checked ? parent.width - width - 2 : 2
                                y: 2
                                width: 16
                                height: 16
                                radius: 8
                                color: "white"
                            }
                        }
                        contentItem: Text {
                            objectName: "label"
                            rightPadding: dualSwitch.indicator.width + dualSwitch.spacing
                            text: dualSwitch.text
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 12
                            font.bold: true
                            color: "white"
                        }
                    }

                    Text {
                        objectName: "dualHint"
                        visible: !live.dualStream
                        Layout.fillWidth: true
                        text: live.texts.dualHint
                        wrapMode: Text.WordWrap
                        font.pixelSize: 11
                        color: view.secondary
                    }
                    Flow {
                        visible: live.dualStream
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: live.secondaryPlatformChips
                            Chip {
                                required property int index
                                required property var modelData
                                objectName: "secondaryPlatformChip"
                                title: modelData.title
                                selected: modelData.selected
                                selectedFill: BarPalette.systemOrange
                                idleLabelOpacity: 0.75
                                idleFillOpacity: 0.08
                                onClicked: live.selectSecondaryPlatform(index)
                            }
                        }
                    }
                    RowLayout {
                        visible: live.dualStream
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.secondServerLabel }
                        Field {
                            objectName: "secondaryServerField"
                            monospaced: true
                            placeholderText: live.texts.secondServerPlaceholder
                            text: live.secondaryServerURL
                            onTextEdited: live.secondaryServerURL = text
                        }
                    }
                    RowLayout {
                        visible: live.dualStream
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.secondKeyLabel }
                        Field {
                            objectName: "secondaryKeyField"
                            monospaced: true
                            echoMode: view.showSecondaryKey ? TextInput.Normal : TextInput.Password
                            placeholderText: live.texts.secondKeyPrompt
                            text: live.secondaryStreamKey
                            onTextEdited: live.secondaryStreamKey = text
                        }
                        BorderedButton {
                            objectName: "secondaryEyeButton"
                            symbol: view.showSecondaryKey ? "eye.slash.fill" : "eye.fill"
                            onClicked: view.showSecondaryKey = !view.showSecondaryKey
                        }
                        BorderedButton {
                            objectName: "secondaryPasteButton"
                            text: live.texts.paste
                            onClicked: live.pasteSecondaryStreamKey()
                        }
                    }
                }

                Card {
                    objectName: "backupAndQualityCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    symbol: "externaldrive.fill.badge.checkmark"
                    title: live.texts.backupCard
                    titleColour: Qt.rgba(0.28, 0.94, 0.50, 1)
                    outline: BarPalette.faded(view.green, 0.25)

                    Check {
                        objectName: "backupCheck"
                        text: live.texts.backup
                        checked: live.localBackup
                        onToggled: live.localBackup = checked
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: live.texts.bitrateLabel
                            font.pixelSize: 12
                            color: "white"
                        }
                        Item { Layout.fillWidth: true }
                        ComboBox {
                            objectName: "bitratePicker"
                            Layout.preferredWidth: 300
                            font.pixelSize: 12
                            model: live.bitrateChoices
                            currentIndex: live.bitrateIndex
                            onActivated: (index) => live.chooseBitrate(index)
                            palette.button: Qt.rgba(0.23, 0.23, 0.24, 1)
                            palette.buttonText: "white"
                            palette.window: Qt.rgba(0.17, 0.17, 0.18, 1)
                            palette.base: Qt.rgba(0.17, 0.17, 0.18, 1)
                            palette.text: "white"
                            palette.windowText: "white"
                            palette.light: Qt.rgba(0.30, 0.30, 0.32, 1)
                            palette.midlight: Qt.rgba(0.30, 0.30, 0.32, 1)
                            palette.mid: Qt.rgba(0.35, 0.35, 0.37, 1)
                            palette.dark: BarPalette.white(0.7)
                            palette.highlight: Qt.rgba(0.04, 0.52, 1.0, 1)
                            palette.highlightedText: "white"
                        }
                    }
                }

                Card {
                    objectName: "shieldAndWebcamCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    symbol: "hand.raised.shield.fill"
                    title: live.texts.shieldCard
                    titleColour: Qt.rgba(0.35, 0.88, 0.98, 1)
                    outline: BarPalette.faded(BarPalette.systemCyan, 0.28)

                    RowLayout {
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.shieldTitleLabel }
                        Field {
                            objectName: "shieldTitleField"
                            placeholderText: live.texts.shieldTitlePlaceholder
                            text: live.shieldTitle
                            onTextEdited: live.shieldTitle = text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.shieldSubtitleLabel }
                        Field {
                            objectName: "shieldSubtitleField"
                            placeholderText: live.texts.shieldSubtitlePlaceholder
                            text: live.shieldSubtitle
                            onTextEdited: live.shieldSubtitle = text
                        }
                    }
                    Check {
                        objectName: "muteCheck"
                        text: live.texts.mute
                        checked: live.muteDuringShield
                        onToggled: live.muteDuringShield = checked
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: BarPalette.white(0.12)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            Layout.fillWidth: true
                            text: live.texts.cornerLabel
                            wrapMode: Text.WordWrap
                            font.pixelSize: 12
                            color: "white"
                        }
                        Repeater {
                            model: live.cornerChips
                            Chip {
                                required property int index
                                required property var modelData
                                objectName: "cornerChip"
                                title: modelData.title
                                selected: modelData.selected
                                selectedFill: BarPalette.systemCyan
                                idleLabelOpacity: 0.8
                                idleFillOpacity: 0.09
                                onClicked: live.chooseCorner(index)
                            }
                        }
                    }
                }

                Item { implicitHeight: 4 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: BarPalette.white(0.12)
        }

        Rectangle {
            objectName: "footerBar"
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 24
            color: BarPalette.black(0.2)
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 12
                Text {
                    objectName: "shortcutTip"
                    Layout.fillWidth: true
                    text: live.shortcutTip
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: view.secondary
                }
                PlainButton {
                    id: broadcastButton
                    objectName: live.isLive ? "endButton" : "startButton"
                    text: live.isLive ? live.texts.end : live.texts.start
                    enabled: live.isLive || live.canStart
                    implicitWidth: broadcastLabel.implicitWidth + 28
                    implicitHeight: broadcastLabel.implicitHeight + 14
                    background: Rectangle {
                        radius: 7
                        color: broadcastButton.down ? Qt.darker(BarPalette.systemRed, 1.2) : BarPalette.systemRed
                    }
                    contentItem: Item {
                        Row {
                            id: broadcastLabel
                            anchors.centerIn: parent
                            spacing: 6
                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                name: live.isLive ? "stop.fill" : "dot.radiowaves.left.and.right"
                                size: 14
                                color: "white"
                            }
                            Text {
                                objectName: "label"
                                anchors.verticalCenter: parent.verticalCenter
                                text: broadcastButton.text
                                font.pixelSize: 13
                                font.bold: true
                                color: "white"
                            }
                        }
                    }
                    onClicked: live.isLive ? live.stopBroadcast() : live.startBroadcast()
                }
            }
        }
    }
}
