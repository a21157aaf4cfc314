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

    component RowLabel: Text {
        Layout.preferredWidth: 115
        Layout.maximumWidth: 115
        elide: Text.ElideRight
        font.pixelSize: 12
        color: "white"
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

                LiveSetupCard {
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
                            LiveSetupChip {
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
                        LiveSetupField {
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
                        LiveSetupField {
                            objectName: "primaryKeyField"
                            monospaced: true
                            echoMode: view.showPrimaryKey ? TextInput.Normal : TextInput.Password
                            placeholderText: live.texts.keyPrompt
                            text: live.primaryStreamKey
                            onTextEdited: live.primaryStreamKey = text
                        }
                        LiveSetupButton {
                            objectName: "primaryEyeButton"
                            symbol: view.showPrimaryKey ? "eye.slash.fill" : "eye.fill"
                            helpText: live.texts.showHideKey
                            onClicked: view.showPrimaryKey = !view.showPrimaryKey
                        }
                        LiveSetupButton {
                            objectName: "primaryPasteButton"
                            text: live.texts.paste
                            onClicked: live.pastePrimaryStreamKey()
                        }
                    }
                }

                LiveSetupCard {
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
                            LiveSetupChip {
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
                        LiveSetupField {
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
                        LiveSetupField {
                            objectName: "secondaryKeyField"
                            monospaced: true
                            echoMode: view.showSecondaryKey ? TextInput.Normal : TextInput.Password
                            placeholderText: live.texts.secondKeyPrompt
                            text: live.secondaryStreamKey
                            onTextEdited: live.secondaryStreamKey = text
                        }
                        LiveSetupButton {
                            objectName: "secondaryEyeButton"
                            symbol: view.showSecondaryKey ? "eye.slash.fill" : "eye.fill"
                            onClicked: view.showSecondaryKey = !view.showSecondaryKey
                        }
                        LiveSetupButton {
                            objectName: "secondaryPasteButton"
                            text: live.texts.paste
                            onClicked: live.pasteSecondaryStreamKey()
                        }
                    }
                }

                LiveSetupCard {
                    objectName: "backupAndQualityCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    symbol: "externaldrive.fill.badge.checkmark"
                    title: live.texts.backupCard
                    titleColour: Qt.rgba(0.28, 0.94, 0.50, 1)
                    outline: BarPalette.faded(view.green, 0.25)

                    LiveSetupCheckBox {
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

                LiveSetupCard {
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
                        LiveSetupField {
                            objectName: "shieldTitleField"
                            placeholderText: live.texts.shieldTitlePlaceholder
                            text: live.shieldTitle
                            onTextEdited: live.shieldTitle = text
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        RowLabel { text: live.texts.shieldSubtitleLabel }
                        LiveSetupField {
                            objectName: "shieldSubtitleField"
                            placeholderText: live.texts.shieldSubtitlePlaceholder
                            text: live.shieldSubtitle
                            onTextEdited: live.shieldSubtitle = text
                        }
                    }
                    LiveSetupCheckBox {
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
                            LiveSetupChip {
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
