#include "formats/dwarf/names.h"

#include "formats/dwarf/constants.h"

#include <algorithm>
#include <span>

namespace {

struct named_code {
  uint32_t code;
  std::string_view name;
};

#define NAMED(code)                                                                                                    \
  named_code { code, #code }

// clang-format off
constexpr named_code tags[] = {
    NAMED(DW_TAG_padding), NAMED(DW_TAG_array_type), NAMED(DW_TAG_class_type), NAMED(DW_TAG_entry_point),
    NAMED(DW_TAG_enumeration_type), NAMED(DW_TAG_formal_parameter), NAMED(DW_TAG_imported_declaration),
    NAMED(DW_TAG_label), NAMED(DW_TAG_lexical_block), NAMED(DW_TAG_member), NAMED(DW_TAG_pointer_type),
    NAMED(DW_TAG_reference_type), NAMED(DW_TAG_compile_unit), NAMED(DW_TAG_string_type), NAMED(DW_TAG_structure_type),
    NAMED(DW_TAG_subroutine_type), NAMED(DW_TAG_typedef), NAMED(DW_TAG_union_type),
    NAMED(DW_TAG_unspecified_parameters), NAMED(DW_TAG_variant), NAMED(DW_TAG_common_block),
    NAMED(DW_TAG_common_inclusion), NAMED(DW_TAG_inheritance), NAMED(DW_TAG_inlined_subroutine), NAMED(DW_TAG_module),
    NAMED(DW_TAG_ptr_to_member_type), NAMED(DW_TAG_set_type), NAMED(DW_TAG_subrange_type), NAMED(DW_TAG_with_stmt),
    NAMED(DW_TAG_access_declaration), NAMED(DW_TAG_base_type), NAMED(DW_TAG_catch_block), NAMED(DW_TAG_const_type),
    NAMED(DW_TAG_constant), NAMED(DW_TAG_enumerator), NAMED(DW_TAG_file_type), NAMED(DW_TAG_friend),
    NAMED(DW_TAG_namelist), NAMED(DW_TAG_namelist_item), NAMED(DW_TAG_packed_type), NAMED(DW_TAG_subprogram),
    NAMED(DW_TAG_template_type_parameter), NAMED(DW_TAG_template_value_parameter), NAMED(DW_TAG_thrown_type),
    NAMED(DW_TAG_try_block), NAMED(DW_TAG_variant_part), NAMED(DW_TAG_variable), NAMED(DW_TAG_volatile_type),
    NAMED(DW_TAG_dwarf_procedure), NAMED(DW_TAG_restrict_type), NAMED(DW_TAG_interface_type), NAMED(DW_TAG_namespace),
    NAMED(DW_TAG_imported_module), NAMED(DW_TAG_unspecified_type), NAMED(DW_TAG_partial_unit),
    NAMED(DW_TAG_imported_unit), NAMED(DW_TAG_condition), NAMED(DW_TAG_shared_type), NAMED(DW_TAG_type_unit),
    NAMED(DW_TAG_rvalue_reference_type), NAMED(DW_TAG_template_alias), NAMED(DW_TAG_MIPS_loop),
    NAMED(DW_TAG_HP_array_descriptor), NAMED(DW_TAG_HP_Bliss_field), NAMED(DW_TAG_HP_Bliss_field_set),
    NAMED(DW_TAG_format_label), NAMED(DW_TAG_function_template), NAMED(DW_TAG_class_template), NAMED(DW_TAG_GNU_BINCL),
    NAMED(DW_TAG_GNU_EINCL), NAMED(DW_TAG_GNU_template_template_param), NAMED(DW_TAG_GNU_template_parameter_pack),
    NAMED(DW_TAG_GNU_formal_parameter_pack), NAMED(DW_TAG_GNU_call_site), NAMED(DW_TAG_GNU_call_site_parameter),
    NAMED(DW_TAG_upc_shared_type), NAMED(DW_TAG_upc_strict_type), NAMED(DW_TAG_upc_relaxed_type),
    NAMED(DW_TAG_PGI_kanji_type), NAMED(DW_TAG_PGI_interface_block),
};

constexpr named_code forms[] = {
    NAMED(DW_FORM_addr), NAMED(DW_FORM_block2), NAMED(DW_FORM_block4), NAMED(DW_FORM_data2), NAMED(DW_FORM_data4),
    NAMED(DW_FORM_data8), NAMED(DW_FORM_string), NAMED(DW_FORM_block), NAMED(DW_FORM_block1), NAMED(DW_FORM_data1),
    NAMED(DW_FORM_flag), NAMED(DW_FORM_sdata), NAMED(DW_FORM_strp), NAMED(DW_FORM_udata), NAMED(DW_FORM_ref_addr),
    NAMED(DW_FORM_ref1), NAMED(DW_FORM_ref2), NAMED(DW_FORM_ref4), NAMED(DW_FORM_ref8), NAMED(DW_FORM_ref_udata),
    NAMED(DW_FORM_indirect), NAMED(DW_FORM_sec_offset), NAMED(DW_FORM_exprloc), NAMED(DW_FORM_flag_present),
    NAMED(DW_FORM_ref_sig8), NAMED(DW_FORM_GNU_addr_index), NAMED(DW_FORM_GNU_str_index), NAMED(DW_FORM_GNU_ref_alt),
    NAMED(DW_FORM_GNU_strp_alt),
};

constexpr named_code attributes[] = {
    NAMED(DW_AT_sibling), NAMED(DW_AT_location), NAMED(DW_AT_name), NAMED(DW_AT_ordering), NAMED(DW_AT_subscr_data),
    NAMED(DW_AT_byte_size), NAMED(DW_AT_bit_offset), NAMED(DW_AT_bit_size), NAMED(DW_AT_element_list),
    NAMED(DW_AT_stmt_list), NAMED(DW_AT_low_pc), NAMED(DW_AT_high_pc), NAMED(DW_AT_language), NAMED(DW_AT_member),
    NAMED(DW_AT_discr), NAMED(DW_AT_discr_value), NAMED(DW_AT_visibility), NAMED(DW_AT_import),
    NAMED(DW_AT_string_length), NAMED(DW_AT_common_reference), NAMED(DW_AT_comp_dir), NAMED(DW_AT_const_value),
    NAMED(DW_AT_containing_type), NAMED(DW_AT_default_value), NAMED(DW_AT_inline), NAMED(DW_AT_is_optional),
    NAMED(DW_AT_lower_bound), NAMED(DW_AT_producer), NAMED(DW_AT_prototyped), NAMED(DW_AT_return_addr),
    NAMED(DW_AT_start_scope), NAMED(DW_AT_bit_stride), NAMED(DW_AT_upper_bound), NAMED(DW_AT_abstract_origin),
    NAMED(DW_AT_accessibility), NAMED(DW_AT_address_class), NAMED(DW_AT_artificial), NAMED(DW_AT_base_types),
    NAMED(DW_AT_calling_convention), NAMED(DW_AT_count), NAMED(DW_AT_data_member_location), NAMED(DW_AT_decl_column),
    NAMED(DW_AT_decl_file), NAMED(DW_AT_decl_line), NAMED(DW_AT_declaration), NAMED(DW_AT_discr_list),
    NAMED(DW_AT_encoding), NAMED(DW_AT_external), NAMED(DW_AT_frame_base), NAMED(DW_AT_friend),
    NAMED(DW_AT_identifier_case), NAMED(DW_AT_macro_info), NAMED(DW_AT_namelist_item), NAMED(DW_AT_priority),
    NAMED(DW_AT_segment), NAMED(DW_AT_specification), NAMED(DW_AT_static_link), NAMED(DW_AT_type),
    NAMED(DW_AT_use_location), NAMED(DW_AT_variable_parameter), NAMED(DW_AT_virtuality),
    NAMED(DW_AT_vtable_elem_location), NAMED(DW_AT_allocated), NAMED(DW_AT_associated), NAMED(DW_AT_data_location),
    NAMED(DW_AT_byte_stride), NAMED(DW_AT_entry_pc), NAMED(DW_AT_use_UTF8), NAMED(DW_AT_extension), NAMED(DW_AT_ranges),
    NAMED(DW_AT_trampoline), NAMED(DW_AT_call_column), NAMED(DW_AT_call_file), NAMED(DW_AT_call_line),
    NAMED(DW_AT_description), NAMED(DW_AT_binary_scale), NAMED(DW_AT_decimal_scale), NAMED(DW_AT_small),
    NAMED(DW_AT_decimal_sign), NAMED(DW_AT_digit_count), NAMED(DW_AT_picture_string), NAMED(DW_AT_mutable),
    NAMED(DW_AT_threads_scaled), NAMED(DW_AT_explicit), NAMED(DW_AT_object_pointer), NAMED(DW_AT_endianity),
    NAMED(DW_AT_elemental), NAMED(DW_AT_pure), NAMED(DW_AT_recursive), NAMED(DW_AT_signature),
    NAMED(DW_AT_main_subprogram), NAMED(DW_AT_data_bit_offset), NAMED(DW_AT_const_expr), NAMED(DW_AT_enum_class),
    NAMED(DW_AT_linkage_name), NAMED(DW_AT_HP_block_index), NAMED(DW_AT_MIPS_fde), NAMED(DW_AT_MIPS_loop_begin),
    NAMED(DW_AT_MIPS_tail_loop_begin), NAMED(DW_AT_MIPS_epilog_begin), NAMED(DW_AT_MIPS_loop_unroll_factor),
    NAMED(DW_AT_MIPS_software_pipeline_depth), NAMED(DW_AT_MIPS_linkage_name), NAMED(DW_AT_MIPS_stride),
    NAMED(DW_AT_MIPS_abstract_name), NAMED(DW_AT_MIPS_clone_origin), NAMED(DW_AT_MIPS_has_inlines),
    NAMED(DW_AT_HP_actuals_stmt_list), NAMED(DW_AT_HP_proc_per_section), NAMED(DW_AT_HP_raw_data_ptr),
    NAMED(DW_AT_HP_pass_by_reference), NAMED(DW_AT_HP_opt_level), NAMED(DW_AT_HP_prof_version_id),
    NAMED(DW_AT_HP_opt_flags), NAMED(DW_AT_HP_cold_region_low_pc), NAMED(DW_AT_HP_cold_region_high_pc),
    NAMED(DW_AT_HP_all_variables_modifiable), NAMED(DW_AT_HP_linkage_name), NAMED(DW_AT_HP_prof_flags),
    NAMED(DW_AT_HP_unit_name), NAMED(DW_AT_HP_unit_size), NAMED(DW_AT_HP_widened_byte_size),
    NAMED(DW_AT_HP_definition_points), NAMED(DW_AT_HP_default_location), NAMED(DW_AT_HP_is_result_param),
    NAMED(DW_AT_sf_names), NAMED(DW_AT_src_info), NAMED(DW_AT_mac_info), NAMED(DW_AT_src_coords),
    NAMED(DW_AT_body_begin), NAMED(DW_AT_body_end), NAMED(DW_AT_GNU_vector), NAMED(DW_AT_GNU_guarded_by),
    NAMED(DW_AT_GNU_pt_guarded_by), NAMED(DW_AT_GNU_guarded), NAMED(DW_AT_GNU_pt_guarded),
    NAMED(DW_AT_GNU_locks_excluded), NAMED(DW_AT_GNU_exclusive_locks_required), NAMED(DW_AT_GNU_shared_locks_required),
    NAMED(DW_AT_GNU_odr_signature), NAMED(DW_AT_GNU_template_name), NAMED(DW_AT_GNU_call_site_value),
    NAMED(DW_AT_GNU_call_site_data_value), NAMED(DW_AT_GNU_call_site_target),
    NAMED(DW_AT_GNU_call_site_target_clobbered), NAMED(DW_AT_GNU_tail_call), NAMED(DW_AT_GNU_all_tail_call_sites),
    NAMED(DW_AT_GNU_all_call_sites), NAMED(DW_AT_GNU_all_source_call_sites), NAMED(DW_AT_GNU_macros),
    NAMED(DW_AT_GNU_dwo_name), NAMED(DW_AT_GNU_dwo_id), NAMED(DW_AT_GNU_ranges_base), NAMED(DW_AT_GNU_addr_base),
    NAMED(DW_AT_GNU_pubnames), NAMED(DW_AT_GNU_pubtypes), NAMED(DW_AT_GNU_discriminator),
    NAMED(DW_AT_VMS_rtnbeg_pd_address), NAMED(DW_AT_use_OMBRIN_descriptive_type), NAMED(DW_AT_OMBRIN_descriptive_type),
    NAMED(DW_AT_upc_threads_scaled), NAMED(DW_AT_PGI_lbase), NAMED(DW_AT_PGI_soffset), NAMED(DW_AT_PGI_lstride),
};

constexpr named_code operations[] = {
    NAMED(DW_OP_addr), NAMED(DW_OP_deref), NAMED(DW_OP_const1u), NAMED(DW_OP_const1s), NAMED(DW_OP_const2u),
    NAMED(DW_OP_const2s), NAMED(DW_OP_const4u), NAMED(DW_OP_const4s), NAMED(DW_OP_const8u), NAMED(DW_OP_const8s),
    NAMED(DW_OP_constu), NAMED(DW_OP_consts), NAMED(DW_OP_dup), NAMED(DW_OP_drop), NAMED(DW_OP_over), NAMED(DW_OP_pick),
    NAMED(DW_OP_swap), NAMED(DW_OP_rot), NAMED(DW_OP_xderef), NAMED(DW_OP_abs), NAMED(DW_OP_and), NAMED(DW_OP_div),
    NAMED(DW_OP_minus), NAMED(DW_OP_mod), NAMED(DW_OP_mul), NAMED(DW_OP_neg), NAMED(DW_OP_not), NAMED(DW_OP_or),
    NAMED(DW_OP_plus), NAMED(DW_OP_plus_uconst), NAMED(DW_OP_shl), NAMED(DW_OP_shr), NAMED(DW_OP_shra),
    NAMED(DW_OP_xor), NAMED(DW_OP_bra), NAMED(DW_OP_eq), NAMED(DW_OP_ge), NAMED(DW_OP_gt), NAMED(DW_OP_le),
    NAMED(DW_OP_lt), NAMED(DW_OP_ne), NAMED(DW_OP_skip), NAMED(DW_OP_lit0), NAMED(DW_OP_lit1), NAMED(DW_OP_lit2),
    NAMED(DW_OP_lit3), NAMED(DW_OP_lit4), NAMED(DW_OP_lit5), NAMED(DW_OP_lit6), NAMED(DW_OP_lit7), NAMED(DW_OP_lit8),
    NAMED(DW_OP_lit9), NAMED(DW_OP_lit10), NAMED(DW_OP_lit11), NAMED(DW_OP_lit12), NAMED(DW_OP_lit13),
    NAMED(DW_OP_lit14), NAMED(DW_OP_lit15), NAMED(DW_OP_lit16), NAMED(DW_OP_lit17), NAMED(DW_OP_lit18),
    NAMED(DW_OP_lit19), NAMED(DW_OP_lit20), NAMED(DW_OP_lit21), NAMED(DW_OP_lit22), NAMED(DW_OP_lit23),
    NAMED(DW_OP_lit24), NAMED(DW_OP_lit25), NAMED(DW_OP_lit26), NAMED(DW_OP_lit27), NAMED(DW_OP_lit28),
    NAMED(DW_OP_lit29), NAMED(DW_OP_lit30), NAMED(DW_OP_lit31), NAMED(DW_OP_reg0), NAMED(DW_OP_reg1), NAMED(DW_OP_reg2),
    NAMED(DW_OP_reg3), NAMED(DW_OP_reg4), NAMED(DW_OP_reg5), NAMED(DW_OP_reg6), NAMED(DW_OP_reg7), NAMED(DW_OP_reg8),
    NAMED(DW_OP_reg9), NAMED(DW_OP_reg10), NAMED(DW_OP_reg11), NAMED(DW_OP_reg12), NAMED(DW_OP_reg13),
    NAMED(DW_OP_reg14), NAMED(DW_OP_reg15), NAMED(DW_OP_reg16), NAMED(DW_OP_reg17), NAMED(DW_OP_reg18),
    NAMED(DW_OP_reg19), NAMED(DW_OP_reg20), NAMED(DW_OP_reg21), NAMED(DW_OP_reg22), NAMED(DW_OP_reg23),
    NAMED(DW_OP_reg24), NAMED(DW_OP_reg25), NAMED(DW_OP_reg26), NAMED(DW_OP_reg27), NAMED(DW_OP_reg28),
    NAMED(DW_OP_reg29), NAMED(DW_OP_reg30), NAMED(DW_OP_reg31), NAMED(DW_OP_breg0), NAMED(DW_OP_breg1),
    NAMED(DW_OP_breg2), NAMED(DW_OP_breg3), NAMED(DW_OP_breg4), NAMED(DW_OP_breg5), NAMED(DW_OP_breg6),
    NAMED(DW_OP_breg7), NAMED(DW_OP_breg8), NAMED(DW_OP_breg9), NAMED(DW_OP_breg10), NAMED(DW_OP_breg11),
    NAMED(DW_OP_breg12), NAMED(DW_OP_breg13), NAMED(DW_OP_breg14), NAMED(DW_OP_breg15), NAMED(DW_OP_breg16),
    NAMED(DW_OP_breg17), NAMED(DW_OP_breg18), NAMED(DW_OP_breg19), NAMED(DW_OP_breg20), NAMED(DW_OP_breg21),
    NAMED(DW_OP_breg22), NAMED(DW_OP_breg23), NAMED(DW_OP_breg24), NAMED(DW_OP_breg25), NAMED(DW_OP_breg26),
    NAMED(DW_OP_breg27), NAMED(DW_OP_breg28), NAMED(DW_OP_breg29), NAMED(DW_OP_breg30), NAMED(DW_OP_breg31),
    NAMED(DW_OP_regx), NAMED(DW_OP_fbreg), NAMED(DW_OP_bregx), NAMED(DW_OP_piece), NAMED(DW_OP_deref_size),
    NAMED(DW_OP_xderef_size), NAMED(DW_OP_nop), NAMED(DW_OP_push_object_address), NAMED(DW_OP_call2),
    NAMED(DW_OP_call4), NAMED(DW_OP_call_ref), NAMED(DW_OP_form_tls_address), NAMED(DW_OP_call_frame_cfa),
    NAMED(DW_OP_bit_piece), NAMED(DW_OP_implicit_value), NAMED(DW_OP_stack_value), NAMED(DW_OP_GNU_push_tls_address),
    NAMED(DW_OP_HP_is_value), NAMED(DW_OP_HP_fltconst4), NAMED(DW_OP_HP_fltconst8), NAMED(DW_OP_HP_mod_range),
    NAMED(DW_OP_HP_unmod_range), NAMED(DW_OP_HP_tls), NAMED(DW_OP_GNU_uninit), NAMED(DW_OP_GNU_encoded_addr),
    NAMED(DW_OP_GNU_implicit_pointer), NAMED(DW_OP_GNU_entry_value), NAMED(DW_OP_GNU_const_type),
    NAMED(DW_OP_GNU_regval_type), NAMED(DW_OP_GNU_deref_type), NAMED(DW_OP_GNU_convert),
    NAMED(DW_OP_PGI_omp_thread_num), NAMED(DW_OP_GNU_reinterpret), NAMED(DW_OP_GNU_parameter_ref),
    NAMED(DW_OP_GNU_addr_index), NAMED(DW_OP_GNU_const_index),
};

constexpr named_code type_encodings[] = {
    NAMED(DW_ATE_void), NAMED(DW_ATE_address), NAMED(DW_ATE_boolean), NAMED(DW_ATE_complex_float), NAMED(DW_ATE_float),
    NAMED(DW_ATE_signed), NAMED(DW_ATE_signed_char), NAMED(DW_ATE_unsigned), NAMED(DW_ATE_unsigned_char),
    NAMED(DW_ATE_imaginary_float), NAMED(DW_ATE_packed_decimal), NAMED(DW_ATE_numeric_string), NAMED(DW_ATE_edited),
    NAMED(DW_ATE_signed_fixed), NAMED(DW_ATE_unsigned_fixed), NAMED(DW_ATE_decimal_float), NAMED(DW_ATE_UTF),
    NAMED(DW_ATE_HP_float80), NAMED(DW_ATE_HP_complex_float80), NAMED(DW_ATE_HP_float128),
    NAMED(DW_ATE_HP_complex_float128), NAMED(DW_ATE_HP_floathpintel), NAMED(DW_ATE_HP_imaginary_float80),
    NAMED(DW_ATE_HP_imaginary_float128), NAMED(DW_ATE_HP_VAX_float), NAMED(DW_ATE_HP_VAX_float_d),
    NAMED(DW_ATE_HP_packed_decimal), NAMED(DW_ATE_HP_zoned_decimal), NAMED(DW_ATE_HP_edited),
    NAMED(DW_ATE_HP_signed_fixed), NAMED(DW_ATE_HP_unsigned_fixed), NAMED(DW_ATE_HP_VAX_complex_float),
    NAMED(DW_ATE_HP_VAX_complex_float_d),
};

constexpr named_code frame_instructions[] = {
    NAMED(DW_CFA_nop), NAMED(DW_CFA_set_loc), NAMED(DW_CFA_advance_loc1), NAMED(DW_CFA_advance_loc2),
    NAMED(DW_CFA_advance_loc4), NAMED(DW_CFA_offset_extended), NAMED(DW_CFA_restore_extended), NAMED(DW_CFA_undefined),
    NAMED(DW_CFA_same_value), NAMED(DW_CFA_register), NAMED(DW_CFA_remember_state), NAMED(DW_CFA_restore_state),
    NAMED(DW_CFA_def_cfa), NAMED(DW_CFA_def_cfa_register), NAMED(DW_CFA_def_cfa_offset),
    NAMED(DW_CFA_def_cfa_expression), NAMED(DW_CFA_expression), NAMED(DW_CFA_offset_extended_sf),
    NAMED(DW_CFA_def_cfa_sf), NAMED(DW_CFA_def_cfa_offset_sf), NAMED(DW_CFA_val_offset), NAMED(DW_CFA_val_offset_sf),
    NAMED(DW_CFA_val_expression), NAMED(DW_CFA_lo_user), NAMED(DW_CFA_MIPS_advance_loc8), NAMED(DW_CFA_GNU_window_save),
    NAMED(DW_CFA_GNU_args_size), NAMED(DW_CFA_GNU_negative_offset_extended), NAMED(DW_CFA_hi_user),
    NAMED(DW_CFA_advance_loc), NAMED(DW_CFA_offset), NAMED(DW_CFA_restore),
};
// clang-format on

#undef NAMED

constexpr bool ascends(std::span<const named_code> table) {
  return std::ranges::adjacent_find(table, std::ranges::greater_equal(), &named_code::code) == table.end();
}
static_assert(ascends(tags) && ascends(forms) && ascends(attributes) && ascends(operations) &&
              ascends(type_encodings) && ascends(frame_instructions));

std::optional<std::string_view> name_in(std::span<const named_code> table, uint64_t code) {
  const auto found = std::ranges::lower_bound(table, code, {}, &named_code::code);
  if (found == table.end() || found->code != code) return std::nullopt;
  return found->name;
}

} // namespace

std::optional<std::string_view> get_DW_TAG_name(uint64_t code) { return name_in(tags, code); }
std::optional<std::string_view> get_DW_FORM_name(uint64_t code) { return name_in(forms, code); }
std::optional<std::string_view> get_DW_AT_name(uint64_t code) { return name_in(attributes, code); }
std::optional<std::string_view> get_DW_OP_name(uint64_t code) { return name_in(operations, code); }
std::optional<std::string_view> get_DW_ATE_name(uint64_t code) { return name_in(type_encodings, code); }
std::optional<std::string_view> get_DW_CFA_name(uint64_t code) { return name_in(frame_instructions, code); }
