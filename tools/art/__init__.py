"""The drawing of the game's pictures, one module per subject; tools/make_art.py writes them.

    draw       the palette, the SVG and geometry helpers, write(), pieces several subjects share
    cars       the four cars' layers and the tyres
    workshop   the tools, their sprites, the hints, the stickers, the room
    road       the road's background
    menus      the main menu's and the loading screen's backgrounds
    ui         the buttons, their icons, the panels, the praise star, the bar, plain fills
"""
