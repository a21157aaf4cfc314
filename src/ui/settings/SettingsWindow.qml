import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The settings window: a header with the four tab buttons, the language
// switch and the permission badge, and below it the shown tab in a scroll
// area. Each tab is built anew whenever it is shown.
Rectangle {
    id: view
    required property ViewModelBridge vm
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    readonly property color green: Qt.rgba(0.22, 0.86, 0.42, 1)
    readonly property color badgeGreen: Qt.rgba(0.28, 0.94, 0.48, 1)
    readonly property color orange: BarPalette.systemOrange
    // In the order of the tab buttons.
    readonly property var tabFiles: ["QuickStartGuideTab.qml", "SaveNamingTab.qml", "ShortcutsTab.qml", "RecordingAITab.qml"]

    implicitWidth: 740
    implicitHeight: 600
    color: Qt.rgba(0.118, 0.118, 0.125, 1)
    // The controls of every tab in their dark appearance.
    palette.window: "#2a2a2d"
    palette.windowText: "white"
    palette.base: "#2c2c2f"
    palette.text: "white"
    palette.button: "#3a3a3e"
    palette.buttonText: "white"
    palette.brightText: "white"
    palette.light: "#4a4a4e"
    palette.midlight: "#48484c"
    palette.mid: "#5a5a5e"
    palette.dark: Qt.rgba(1, 1, 1, 0.75)
    palette.highlight: "#0a84ff"
    palette.highlightedText: "white"
    palette.placeholderText: Qt.rgba(1, 1, 1, 0.35)

    onOnScreenChanged: if (onScreen) frame.cameOnScreen()

    SettingsWindowState {
        id: frame
        model: view.vm.model
        onSelectedTabChanged: view.showSelectedTab()
    }

    function showSelectedTab() {
        content.setSource(tabFiles[frame.selectedTab], { vm: view.vm })
        scroller.contentY = 0
    }
    Component.onCompleted: showSelectedTab()

    // Where the fonts are wider than the design's, the header keeps its
    // texts whole by drawing the tab buttons closer together.
    readonly property real naturalHeaderWidth: {
        let width = trailingGroup.implicitWidth + 6
        for (let i = 0; i < tabButtons.count; ++i) {
            const button = tabButtons.itemAt(i)
            if (button) width += button.labelWidth + 5 + 20 + (i > 0 ? 6 : 0)
        }
        return width
    }
    readonly property bool compactHeader: naturalHeaderWidth > header.width - 28

    component SettingsTabButton: AbstractButton {
        id: tabButton
        required property int index
        readonly property bool selected: index === frame.selectedTab
        readonly property color labelColour: selected ? "white" : BarPalette.white(0.62)
        // The symbol and the title, without the space between them.
        readonly property real labelWidth: symbol.implicitWidth + label.implicitWidth
        objectName: "tabButton" + index
        text: frame.tabTitles[index] || ""
        leftPadding: view.compactHeader ? 6 : 10
        rightPadding: view.compactHeader ? 6 : 10
        topPadding: 8
        bottomPadding: 8
        contentItem: Row {
            spacing: view.compactHeader ? 3 : 5
            SymbolImage {
                id: symbol
                anchors.verticalCenter: parent.verticalCenter
                name: frame.tabSymbols[tabButton.index]
                size: 12
                font.weight: Font.DemiBold
                color: tabButton.labelColour
            }
            // Drawn as plain text: a button's own label would take the "&"
            // for a keyboard mnemonic.
            Text {
                id: label
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: tabButton.text
                font.pixelSize: 12
                font.bold: true
                color: tabButton.labelColour
            }
        }
        background: Rectangle {
            radius: 10
            color: tabButton.selected ? BarPalette.white(0.15) : "transparent"
            border.width: tabButton.selected ? 1 : 0
            border.color: BarPalette.faded(view.green, 0.75)
        }
        onClicked: frame.chooseTab(index)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: header
            objectName: "header"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 24
            color: BarPalette.black(0.22)
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 0
                Row {
                    spacing: view.compactHeader ? 4 : 6
                    Repeater {
                        id: tabButtons
                        model: 4
                        delegate: SettingsTabButton {}
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 6
                }
                Row {
                    id: trailingGroup
                    spacing: 6
                    LanguageSwitchPill {
                        anchors.verticalCenter: parent.verticalCenter
                        vm: view.vm
                    }
                    AbstractButton {
                        id: badge
                        anchors.verticalCenter: parent.verticalCenter
                        objectName: "permissionBadge"
                        Accessible.name: text
                        readonly property color tint: frame.permissionsReady ? view.badgeGreen : view.orange
                        text: frame.badgeText
                        leftPadding: 9
                        rightPadding: 9
                        topPadding: 6
                        bottomPadding: 6
                        contentItem: Row {
                            spacing: 4
                            SymbolImage {
                                objectName: "symbol"
                                anchors.verticalCenter: parent.verticalCenter
                                name: frame.badgeSymbol
                                size: 11
                                font.bold: true
                                color: badge.tint
                            }
                            Text {
                                objectName: "label"
                                anchors.verticalCenter: parent.verticalCenter
                                text: badge.text
                                font.pixelSize: 11
                                font.bold: true
                                color: badge.tint
                            }
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: BarPalette.faded(badge.tint, frame.permissionsReady ? 0.14 : 0.18)
                            border.width: 1
                            border.color: BarPalette.faded(badge.tint, frame.permissionsReady ? 0.40 : 0.55)
                        }
                        onClicked: frame.openPermissionGuide()
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: BarPalette.white(0.1)
        }

        Flickable {
            id: scroller
            objectName: "tabScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.height + 40
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Loader {
                id: content
                objectName: "tabContent"
                x: 20
                y: 20
                width: scroller.width - 40
                height: item ? item.implicitHeight : 0
            }
        }
    }
}
