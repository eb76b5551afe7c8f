/* The FreeType modules of the web page's build (web/deps.sh points FT_CONFIG_MODULES_H here in
 * place of FreeType's full list). The game draws one TrueType font, hinted by its own bytecode,
 * rendered anti-aliased: the TrueType driver with its sfnt tables and glyph names, and the
 * smooth renderer. The other font formats, the auto-hinter (FreeType takes it only for a font
 * without hinting bytecode), the monochrome, SDF and SVG renderers stay out of the wasm. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
